package desktop.features;

import static service.town.Town.junctionNear;

import android.os.Handler;
import desktop.Demo;
import desktop.Feature;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.List;
import java.util.Optional;
import java.util.function.Consumer;
import java.util.stream.Collectors;
import phone.Clock;
import phone.Phone;
import phone.Radio;
import phone.Storage;
import service.town.Point;
import service.town.Polyline;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.WorldPoint;
import vorlat.vorlatorvik.map.route.Route;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteParameters;
import vorlat.vorlatorvik.map.route.RouteSet;

/**
 * Across the town by car and on public transport, with the view fitted to each new route; a drive with guidance, and a
 * wrong turn that guidance puts right.
 */
public final class RouteFeature implements Feature, MapListener {
    /** The ways to drive that Drive asks for. */
    public static final int ALTERNATIVES = 3;
    /**
     * Where a driver may turn up after a wrong turn, the first place first: each lies well away from some of the drives
     * across the town, and no drive passes near all of them.
     */
    public static final List<Point> ASTRAY_PLACES = List.of(junctionNear(560, 420), junctionNear(-600, 300));
    /** How often the driver moves on along a guided drive. */
    public static final Duration DRIVING_STEP = Duration.ofSeconds(1);
    /** How long guidance leaves a driver alone after it starts, before it first looks whether they left the route. */
    public static final Duration REROUTE_GRACE = Duration.ofSeconds(15);

    private static final Point HOME = junctionNear(-420, 760);
    private static final Point WORK = junctionNear(560, -560);
    private static final Point SUBURB = junctionNear(860, -480);
    private static final Point WEST_END = junctionNear(-1100, 60);
    private static final double SPEED = 12;
    /** Left for the next start, which does not take guidance up again. */
    private static final String GUIDED_NOTE = "guidance";
    /** Far beyond the 70 m from the route at which guidance takes a driver to be off it. */
    private static final double ASTRAY_METRES = 200;
    /**
     * A route found on the way that keeps within this of the rest of the route guided along goes the same way: the
     * router's ends lie on junctions, which the rest passes through.
     */
    private static final double SAME_WAY_METRES = 10;

    private final Demo demo;
    private final RouteController routes = new RouteController();
    private final RouteMarkers markers;
    private final Handler timers = new Handler();
    private final Runnable driveOn = this::driveOn;
    private RouteSet held;
    /** The held routes came from the engine's files, which it reads once: they are on the map only. */
    private boolean heldIsRestored;
    private int shown;
    private Guidance guidance;
    /** The route that the engine guides along, and what of it lies ahead; kept while the driver is astray. */
    private Polyline guided;
    private double driven;
    private Guidance.Advice lastAdvice;
    /** Where the driver turned up after the last wrong turn. */
    private Point astray;
    /** The engine guides along the shown drive, and guides along each new route that it finds on the way. */
    private boolean assisting;
    /** The window closes: the note of guidance left on is final, whatever routing's stop then brings. */
    private boolean closing;
    /** The routes asked for since the last reset; and those that wait for the network, which they need. */
    private RouteParameters asked;
    private RouteParameters waitsForNetwork;
    /** The user waits for the routes asked for; otherwise what comes or fails is guidance's own asking. */
    private boolean building;
    /** Guidance is to find the driver off the route after a wrong turn, and a new route from there. */
    private boolean straying;
    /** The driver astray heard that no new route came, which guidance's next asking need not repeat. */
    private boolean toldNoNewRoute;
    private final Consumer<Radio.Network> networkListener = this::onNetworkChanged;

    RouteFeature(Demo demo) {
        this.demo = demo;
        markers = new RouteMarkers(demo.map);
        demo.map.addListener(this);
        if (demo.takeNote(GUIDED_NOTE))
            demo.say("guidance was on when the window last closed, and a start does not take it up: press Guidance"
                     + " once the drive shows to drive on");
        connectRouting();
        Radio.NETWORK_CHANGES.add(networkListener);
        demo.beforeClose(() -> Radio.NETWORK_CHANGES.remove(networkListener));
        demo.beforeClose(this::keepRoutes);
    }

    public static Position positionOf(Point place) {
        return new Position((float) place.lat(), (float) place.lon());
    }

    public static Point placeOf(Position position) {
        return Point.ofLatLon(position.latitude(), position.longitude());
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Drive", "Finds three ways to drive across the town", this::drive),
                new Button("Transit", "Finds a way across the town by underground and bus", this::ride),
                new Button("Next route", "Shows the next of the routes found", this::showNext),
                new Button("Guidance",
                        "Drives along the shown route and tells the next manoeuvre; pressed again, ends guidance",
                        this::toggleGuidance),
                new Button(
                        "Wrong turn", "During guidance, the driver turns up off the shown route", this::takeWrongTurn),
                new Button("No route", "Takes the routes off the map", this::clear));
    }

    @Override
    public void putAway() {
        reset();
    }

    /** The routes found or restored last, while they are on the map. */
    public Optional<RouteSet> found() {
        return Optional.ofNullable(held);
    }

    /** Which of the routes found is shown. */
    public int shown() {
        return shown;
    }

    /** The points of the shown route, as the engine gives them. */
    public List<Position> shownPoints() {
        return held == null ? List.of() : routes.pointsOf(shown);
    }

    public boolean isGuiding() {
        return guidance != null;
    }

    /** Where the last wrong turn took the driver, if one did. */
    public Optional<Point> astray() {
        return Optional.ofNullable(astray);
    }

    /** What the driver was told last on the guided drive, if anything. */
    public Optional<Guidance.Advice> lastAdvice() {
        return Optional.ofNullable(lastAdvice);
    }

    @Override
    public void onRoutesBuilt(RouteSet set) {
        building &= set.parameters().rebuild();
        straying &= !set.parameters().rebuild();
        held = set;
        heldIsRestored = false;
        if (set.routes().isEmpty())
            return;
        if (set.parameters().rebuild()) {
            // The engine has made the one new route the active one, whichever was shown.
            shown = 0;
            List<Position> points = routes.pointsOf(0);
            markEnds(points);
            // Guidance also asks for a route now and then while the driver keeps to it; only a new way is news.
            if (!goesTheSameWay(points))
                demo.say("rerouted: " + describe(set.routes().get(0)));
            // The engine guides along the new route at once, and so does the driver.
            if (assisting)
                driveAlong(0, points);
        } else
            show(0);
    }

    private void connectRouting() {
        routes.doStartRouting(RouteController.FOLDER);
        routes.onAutoRerouteSettingChanged(true);
        routes.doRestoreRoutes();
    }

    /**
     * A map started anew, as when a phone makes the map's screen again, has none of the routes and tells of none until
     * routing is connected to it; the first map starts before the window listens. Routes found on the last map come
     * back from the engine's files, the shown one shown. Restored routes were on the last map only, as the engine read
     * their files once: they are asked for again, as are routes still being found; those restored at the start of the
     * application, which the window never asked for, are gone.
     */
    @Override
    public void onViewInited() {
        stopDriving();
        setAssisting(false);
        guided = null;
        RouteParameters again = asked;
        if (held != null && heldIsRestored)
            reset();
        else if (held != null)
            keepShown();
        connectRouting();
        if (held == null && again != null)
            build(again);
    }

    /** What was on the map when the application last closed. */
    @Override
    public void onRoutesRestored(RouteSet set) {
        held = set;
        heldIsRestored = true;
        if (!set.routes().isEmpty())
            show(Math.floorMod(shownWhenClosed(), set.routes().size()));
    }

    /** The engine restores the routes, but not which of them was shown: the window keeps that itself. */
    private static int shownWhenClosed() {
        try {
            return Integer.parseInt(Files.readString(shownFile()).strip());
        } catch (IOException | NumberFormatException none) {
            return 0;
        }
    }

    private void keepShown() {
        try {
            Files.writeString(shownFile(), Integer.toString(shown));
        } catch (IOException notKept) {
            demo.say("which route is shown could not be saved: " + notKept.getMessage());
        }
    }

    private static Path shownFile() {
        return Storage.folderOf(Storage.Root.DATA).resolve("shown-route");
    }

    @Override
    public void onRouteRequestFailed(int error) {
        if (!building) {
            // Guidance goes on along the route that it has, and asks again while the driver is off it; only a driver
            // who left it waits for another, and hears once that none came.
            if (straying && !toldNoNewRoute && Demo.isOffline())
                demo.say("no new route from where you are without a network: guidance asks again, and one comes once"
                         + " the network is back");
            else if (straying && !toldNoNewRoute)
                demo.say("no new route from where you are: the router does not answer; guidance asks again");
            toldNoNewRoute |= straying;
            return;
        }
        building = false;
        if (error == RouteController.ERROR_NOT_FOUND)
            demo.say("there is no route");
        else if (Demo.isOffline() && asked != null) {
            waitsForNetwork = asked;
            demo.say("no route: there is no network; the routes come when it is back");
        } else
            demo.say("the router does not answer");
    }

    private void onNetworkChanged(Radio.Network network) {
        if (network == Radio.Network.NONE || waitsForNetwork == null)
            return;
        RouteParameters again = waitsForNetwork;
        build(again);
    }

    @Override
    public boolean onDestinationReached() {
        held = null;
        asked = null;
        setAssisting(false);
        guided = null;
        stopDriving();
        markers.show(List.of());
        demo.say("arrived");
        return true;
    }

    public void drive() {
        build(RouteParameters.byCar(positionOf(HOME), positionOf(WORK), ALTERNATIVES));
    }

    public void ride() {
        build(RouteParameters.byPublicTransport(positionOf(SUBURB), positionOf(WEST_END)));
    }

    private void build(RouteParameters parameters) {
        reset();
        asked = parameters;
        building = true;
        demo.say("finding the routes");
        routes.build(parameters);
    }

    private void showNext() {
        if (held == null || held.routes().isEmpty()) {
            demo.say("there is no route to show");
            return;
        }
        stopDriving();
        show((shown + 1) % held.routes().size());
    }

    private void show(int index) {
        shown = index;
        routes.doSetActiveRoute(index);
        List<Position> points = routes.pointsOf(index);
        markEnds(points);
        fitView(points);
        demo.say("route " + (index + 1) + " of " + held.routes().size() + ": " + describe(held.routes().get(index)));
    }

    private void markEnds(List<Position> points) {
        if (points.isEmpty())
            return;
        markers.show(List.of(worldOf(points.get(0)), worldOf(points.get(points.size() - 1))));
    }

    /** So that the whole route and its two markers show. */
    public void fitView(List<Position> points) {
        demo.showAll(points.stream().map(RouteFeature::worldOf).toList());
    }

    private static WorldPoint worldOf(Position position) {
        return Demo.worldOf(placeOf(position));
    }

    /** The driver sets off from the start of the shown drive, and moves on along it every second. */
    public void toggleGuidance() {
        if (guidance != null) {
            endGuidance();
            return;
        }
        if (held == null || held.routes().isEmpty() || held.routes().get(shown).type() != Route.VEHICLE) {
            demo.say("there is no drive to guide along: press Drive first");
            return;
        }
        List<Position> points = routes.pointsOf(shown);
        if (points.size() < 2) {
            demo.say("the route is still on its way: press Guidance when it shows");
            return;
        }
        Demo.reportFix(placeOf(points.get(0)), 0, 0);
        startAssisting();
        demo.say("guidance along " + describe(held.routes().get(shown)));
        driveAlong(shown, points);
    }

    private void startAssisting() {
        routes.doStartAssisting();
        setAssisting(true);
    }

    private void stopAssisting() {
        routes.doStopAssisting();
        setAssisting(false);
    }

    /** The note for the next start is left as guidance goes on, so that a life that is killed leaves it too. */
    private void setAssisting(boolean on) {
        assisting = on;
        if (!closing)
            demo.leaveNote(GUIDED_NOTE, on);
    }

    /** Whether a route found on the way keeps to the rest of the one guided along. */
    private boolean goesTheSameWay(List<Position> points) {
        if (guided == null || points.isEmpty())
            return false;
        List<Point> places = points.stream().map(RouteFeature::placeOf).toList();
        double rest = guided.length() - guided.offsetOf(places.get(0));
        return places.stream().allMatch(place -> guided.distanceTo(place) <= SAME_WAY_METRES)
                && Math.abs(new Polyline(places).length() - rest) <= SAME_WAY_METRES;
    }

    /**
     * Along that route, which the engine guides along: from its start, or from where the driver has got to on it. A
     * route found on the way starts at a junction, which the driver may have passed.
     */
    private void driveAlong(int index, List<Position> points) {
        Point at = guidance == null ? null : guidance.path().pointAt(driven);
        stopDriving();
        if (points.size() < 2)
            return;
        Polyline path = new Polyline(points.stream().map(RouteFeature::placeOf).toList());
        guidance = new Guidance(held.routes().get(index), path);
        guided = path;
        driven = at != null && path.distanceTo(at) <= SAME_WAY_METRES ? path.offsetOf(at) : 0;
        lastAdvice = null;
        if (driven == 0)
            Demo.reportFix(path.start(), 0, path.bearingAt(0));
        driveOn();
    }

    private void driveOn() {
        if (guidance == null)
            return;
        Polyline path = guidance.path();
        driven = Math.min(path.length(), driven + SPEED * DRIVING_STEP.toSeconds());
        Demo.reportFix(path.pointAt(driven), SPEED, path.bearingAt(driven));
        Guidance.Advice advice = guidance.nextFrom(driven);
        // Every second would drown the other messages: only a new manoeuvre, or a round hundred metres nearer.
        if (lastAdvice == null || !advice.isCloseTo(lastAdvice))
            demo.say(advice.text());
        lastAdvice = advice;
        if (driven < path.length())
            timers.postAtTime(driveOn, Clock.elapsed() + DRIVING_STEP.toNanos());
    }

    private void stopDriving() {
        guidance = null;
        timers.removeCallbacks(driveOn);
    }

    /**
     * Guidance begins anew at home, and finds the driver somewhere else when it first looks: it leaves a driver alone
     * for the first 15 s, and then looks every 5 s. Guidance that had run longer would look sooner, so it is restarted.
     * It goes on along the route that is shown, which stays shown until the new route takes its place. Any guided
     * drive will do, whether the user asked for it, guidance found it on the way or it was restored after a restart:
     * the driver turns up well away from all of it, where it begins too.
     */
    public void takeWrongTurn() {
        if (held == null || !held.parameters().assist()) {
            demo.say("there is no drive to stray from");
            return;
        }
        // Only guidance finds a driver off the route, and a wrong turn does not start it.
        if (!assisting) {
            demo.say("a wrong turn leaves a guided drive, and guidance is off: press Guidance first");
            return;
        }
        List<Position> points = routes.pointsOf(shown);
        if (points.size() < 2) {
            demo.say("the route is still on its way: press Wrong turn when it shows");
            return;
        }
        Polyline route = new Polyline(points.stream().map(RouteFeature::placeOf).toList());
        Optional<Point> away =
                ASTRAY_PLACES.stream().filter(place -> route.distanceTo(place) >= ASTRAY_METRES).findFirst();
        if (away.isEmpty()) {
            demo.say("route " + (shown + 1)
                     + " passes every place that a wrong turn leads to: press Next route for another to stray from");
            return;
        }
        Point place = away.get();
        astray = place;
        straying = true;
        toldNoNewRoute = false;
        stopDriving();
        stopAssisting();
        Demo.reportFix(HOME, 0, 0);
        Phone.post(() -> {
            startAssisting();
            Demo.reportFix(place, SPEED, place.bearingTo(WORK));
        });
        demo.say("a wrong turn: you are off route " + (shown + 1) + ", which stays on the map; in "
                 + REROUTE_GRACE.toSeconds() + " s guidance sees that and asks for a new route from where you are");
    }

    /**
     * The engine stores the routes on its worker as routing stops, and the application comes to rest before it goes,
     * so that they are stored: a restored set is on the map only.
     */
    private void keepRoutes() {
        demo.leaveNote(GUIDED_NOTE, assisting);
        closing = true;
        routes.doStopRouting();
        if (held != null && !held.routes().isEmpty())
            keepShown();
    }

    /** The driver stops, and the engine guides no more. */
    private void endGuidance() {
        stopDriving();
        stopAssisting();
        guided = null;
        straying = false;
        demo.say("guidance ended");
    }

    /** Ends guidance with a word, as whatever takes the routes away does. */
    private void reset() {
        if (guidance != null || assisting)
            endGuidance();
        held = null;
        asked = null;
        waitsForNetwork = null;
        building = false;
        markers.show(List.of());
        routes.doResetRoute();
    }

    private void clear() {
        reset();
        demo.say("no route");
    }

    private static String describe(Route route) {
        if (route.type() == Route.VEHICLE) {
            return route.length() + " m, " + timeOf(Duration.ofNanos(route.driving().jamsTime())) + ", by "
                    + route.segments().get(route.segments().size() / 2).street();
        }
        return route.segments()
                .stream()
                .map(segment -> segment.street().replace('\n', ' '))
                .collect(Collectors.joining(", "));
    }

    /** A drive's time in whole minutes, rounded up, so that a short one does not read as taking none. */
    public static String timeOf(Duration drive) {
        if (drive.compareTo(Duration.ofMinutes(1)) < 0)
            return "under a minute";
        return drive.plusMinutes(1).minusNanos(1).toMinutes() + " min";
    }
}
