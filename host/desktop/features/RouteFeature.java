package desktop.features;

import static service.town.Town.junctionNear;

import desktop.Demo;
import desktop.Feature;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.List;
import java.util.stream.Collectors;
import phone.Phone;
import phone.Storage;
import service.town.Point;
import service.town.Town;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.map.route.Leg;
import vorlat.vorlatorvik.map.route.Route;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteParameters;
import vorlat.vorlatorvik.map.route.RouteSet;

/** Across the town by car and on public transport, and a wrong turn that guidance puts right. */
public final class RouteFeature implements Feature, MapListener {
    private static final Point HOME = junctionNear(-420, 760);
    private static final Point WORK = junctionNear(560, -560);
    private static final Point ASTRAY = junctionNear(560, 420);
    private static final Point SUBURB = junctionNear(860, -480);
    private static final Point WEST_END = junctionNear(-1100, 60);
    private static final Point MIDDLE_OF_ROUTES = new Point(-150, 0);
    private static final double SPEED = 12;
    private static final int ALTERNATIVES = 3;

    /** A disk that refuses the routes must not keep the application from closing. */
    private static final Duration STORING_PATIENCE = Duration.ofSeconds(5);

    private final Demo demo;
    private final RouteController routes = new RouteController();
    private RouteSet held;
    private int shown;

    RouteFeature(Demo demo) {
        this.demo = demo;
        demo.map.addListener(this);
        routes.doStartRouting(RouteController.FOLDER);
        routes.onAutoRerouteSettingChanged(true);
        routes.doRestoreRoutes();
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
        return List.of(new Button("Drive", this::drive), new Button("Transit", this::ride),
                new Button("Next route", this::showNext), new Button("Wrong turn", this::takeWrongTurn),
                new Button("No route", this::clear));
    }

    @Override
    public void putAway() {
        reset();
    }

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("route", this::showDrive, this::reset),
                Stop.withPicture("transit", this::showRide, this::reset),
                Stop.withPicture("reroute", this::showReroute, this::reset));
    }

    @Override
    public void onRoutesBuilt(RouteSet set) {
        held = set;
        if (set.parameters().rebuild())
            demo.say("rerouted: " + describe(set.routes().get(0)));
        else if (!set.routes().isEmpty())
            show(0);
    }

    /** What was on the map when the application last closed. */
    @Override
    public void onRoutesRestored(RouteSet set) {
        held = set;
        if (!set.routes().isEmpty())
            show(0);
    }

    @Override
    public void onRouteRequestFailed(int error) {
        demo.say(error == RouteController.ERROR_NOT_FOUND ? "there is no route" : "the router does not answer");
    }

    @Override
    public boolean onDestinationReached() {
        held = null;
        demo.say("arrived");
        return true;
    }

    private void drive() {
        build(RouteParameters.byCar(positionOf(HOME), positionOf(WORK), ALTERNATIVES));
    }

    private void ride() {
        build(RouteParameters.byPublicTransport(positionOf(SUBURB), positionOf(WEST_END)));
    }

    private void build(RouteParameters parameters) {
        reset();
        demo.jumpTo(MIDDLE_OF_ROUTES, Demo.TOWN_ZOOM);
        routes.build(parameters);
    }

    private void showNext() {
        if (held != null)
            show((shown + 1) % held.routes().size());
    }

    private void show(int index) {
        shown = index;
        routes.doSetActiveRoute(index);
        demo.say("route " + (index + 1) + " of " + held.routes().size() + ": " + describe(held.routes().get(index)));
    }

    /** Guidance begins at home, and finds the driver somewhere else when it first looks. */
    private void takeWrongTurn() {
        if (held == null || !held.parameters().assist()) {
            demo.say("there is no drive to stray from");
            return;
        }
        // The other ways to work may lead right past the place where the driver turns up.
        if (shown != 0)
            show(0);
        Demo.reportFix(HOME, 0, 0);
        Phone.post(() -> {
            routes.doStartAssisting();
            Demo.reportFix(ASTRAY, SPEED, ASTRAY.bearingTo(WORK));
        });
        demo.say("off the route; a new one is due in 15 s");
    }

    /**
     * The engine writes the routes on its worker, and drops what is still queued there when it stops. A restored set
     * is on the map only, so its files must be back before the application goes.
     */
    private void keepRoutes() {
        routes.doStopRouting();
        if (held == null || held.routes().isEmpty())
            return;
        long deadline = System.nanoTime() + STORING_PATIENCE.toNanos();
        while (!Files.exists(storedFlag()) && System.nanoTime() < deadline)
            Phone.runBriefly();
    }

    private static Path storedFlag() {
        return Storage.folderOf(Storage.Root.DATA).resolve("routes").resolve("route-flag.vr");
    }

    private void reset() {
        held = null;
        routes.doResetRoute();
    }

    private void clear() {
        reset();
        demo.say("no route");
    }

    private void showDrive() {
        awaitRoutes(this::drive);
        Demo.check(held.routes().size() == ALTERNATIVES, "three ways to drive");
        checkLineIsDrawn();
    }

    private void showRide() {
        awaitRoutes(this::ride);
        List<Integer> legs = held.routes().get(0).segments().stream().map(segment -> segment.leg().type()).toList();
        Demo.check(legs.containsAll(List.of(Leg.UNDERGROUND, Leg.GROUND_TRANSPORT)), "both lines to be taken");
        checkLineIsDrawn();
    }

    private void showReroute() {
        awaitRoutes(this::drive);
        takeWrongTurn();
        Phone.settle();
        Phone.advance(Duration.ofSeconds(16));
        Phone.await("the new route", () -> held.parameters().rebuild());
        demo.jumpTo(MIDDLE_OF_ROUTES, Demo.TOWN_ZOOM);
        Demo.check(placeOf(routes.pointsOf(0).get(0)).distanceTo(ASTRAY) < 5, "it to start where the driver is");
        checkLineIsDrawn();
    }

    private void awaitRoutes(Runnable build) {
        build.run();
        Phone.await("the routes", () -> held != null);
    }

    private void checkLineIsDrawn() {
        List<Position> points = routes.pointsOf(0);
        Point middle = placeOf(points.get(points.size() / 2));
        routes.doSetVisible(false);
        int without = colourAt(middle);
        routes.doSetVisible(true);
        Demo.check(colourAt(middle) != without, "the route on the map");
    }

    private int colourAt(Point place) {
        Phone.settle();
        var screen = demo.map.toScreen(Demo.worldOf(place));
        return demo.view.picture().getRGB((int) screen.x, (int) screen.y);
    }

    private static String describe(Route route) {
        if (route.type() == Route.VEHICLE) {
            return route.length() + " m, " + Duration.ofNanos(route.driving().jamsTime()).toMinutes() + " min, by "
                    + route.segments().get(route.segments().size() / 2).street();
        }
        return route.segments()
                .stream()
                .map(segment -> segment.street().replace('\n', ' '))
                .collect(Collectors.joining(", "));
    }
}
