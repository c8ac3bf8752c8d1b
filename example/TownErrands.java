package example;

import static example.TownMap.check;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.net.URI;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import phone.Clock;
import phone.Gps;
import phone.Phone;
import phone.Radio;
import phone.Storage;
import service.Images;
import service.StartupEndpoint;
import service.statistics.TrafficCollectEndpoint;
import service.town.Point;
import service.town.Polyline;
import vorlat.core.EngineView;
import vorlat.feedback.FeedbackCollector;
import vorlat.feedback.UserReport;
import vorlat.vorlatmaps.MapActivity;
import vorlat.vorlatmaps.map.cachedownload.Config;
import vorlat.vorlatmaps.map.cachedownload.JobEvent;
import vorlat.vorlatmaps.map.cachedownload.JobId;
import vorlat.vorlatmaps.map.cachedownload.Manager;
import vorlat.vorlatmaps.search.protocol.Card;
import vorlat.vorlatmaps.search.protocol.GeoSearcher;
import vorlat.vorlatmaps.search.protocol.ReverseGeoCoder;
import vorlat.vorlatmaps.search.protocol.SearchContext;
import vorlat.vorlatmaps.search.protocol.SearchResult;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.WorldPoint;
import vorlat.vorlatorvik.location.LocationManager;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteParameters;
import vorlat.vorlatorvik.map.route.RouteSet;
import vorlat.vorlatorvik.map.route.Segment;
import vorlat.vorlatorvik.statistics.TrafficCollector;

public final class TownErrands
        implements MapListener, Manager.Listener, GeoSearcher.Listener, ReverseGeoCoder.Listener {
    private static final WorldPoint TOWN = new WorldPoint(1_193_046_453, 711_151_734);
    private static final Position HOME = new Position(51.99270f, 19.99445f);
    private static final Position WORK = new Position(52.00484f, 20.00770f);
    private static final SearchContext AROUND_TOWN = SearchContext.around(52.0, 20.0, 0.01, 16);
    private static final String DOWNLOADS = "/data/downloads/";
    private static final double SPEED = 12;
    private static final double ACCURACY = 5;
    private static final Duration STEP = Duration.ofSeconds(1);
    private static final double SAME_WAY_METRES = 10;
    /**
     * Guidance refreshes the route at its first look, every 5 s, more than a minute after it began or after the last
     * rebuild; a driver who settles after each step has the new route within that step.
     */
    private static final Duration REFRESH_DUE = Duration.ofSeconds(65).plus(STEP).plusSeconds(1);
    private final List<String> told = new ArrayList<>();
    private Manager manager;
    private boolean listed;
    private boolean installed;
    private boolean cleared;
    private boolean failed;
    private Boolean reportSent;
    private SearchResult found;
    private boolean searchFailed;
    private Card address;
    private RouteSet built;
    private int rebuilds;
    private long guidedAt;
    /** Since guidance began. */
    private final List<Duration> rebuiltAfter = new ArrayList<>();
    private int reroutes;
    private Integer routeError;
    private boolean arrived;

    public static void main(String[] arguments) {
        TownMap.onTheTown(arguments[0], service -> {
            service.endpoint(StartupEndpoint.class)
                    .feature("traffic_collect")
                    .attr("enabled", 1)
                    .attr("scan_timeout", 1)
                    .attr("send_timeout", 10);
            TrafficCollector.enableByUser(true);
            EngineView view = new EngineView(480, 640);
            view.resume();
            MapController map = new MapController(TOWN, 15);
            TownErrands errands = new TownErrands();
            map.addListener(errands);
            MapActivity.open(view, map);
            Phone.settle();
            try {
                errands.importTheTown(service.url("offline/"));
                errands.deleteTheTownInFlightMode(map, view);
                errands.report(service.url("reports/"), view);
                errands.findACafeAndItsAddress();
                errands.driveToWorkWithGuidance();
                Phone.await(
                        "the traffic sent", () -> !service.endpoint(TrafficCollectEndpoint.class).uploads().isEmpty());
            } finally {
                errands.manager.close();
                view.pause();
                view.close();
            }
            check(errands.rebuilds > 0, "a drive of more than a minute rebuilt by guidance");
            check(errands.refreshedOnTime(), "each rebuild due a minute after the last: " + errands.rebuiltAfter);
            check(errands.reroutes == 0, "a drive along the route rebuilt the same way");
        });
    }

    private void importTheTown(String mapListHost) {
        Phone.await("the start-up reply", () -> Config.of(mapListHost, DOWNLOADS).isValid());
        manager = new Manager(Config.of(mapListHost, DOWNLOADS), this);
        manager.updateMapList();
        Phone.await("the list of maps", () -> listed);
        String archive = manager.availableMaps().get(0).datasources().get(0).url();
        Path inbox = Storage.folderOf(Storage.Root.REMOVABLE).resolve("import");
        try (InputStream in = URI.create(archive).toURL().openStream()) {
            Files.createDirectories(inbox);
            Files.copy(in, inbox.resolve("town.zip"), StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException notSaved) {
            throw new UncheckedIOException(notSaved);
        }
        manager.importUserArchives();
        Phone.await("the town installed", () -> installed || failed);
        check(installed && manager.installedMaps().size() == 1, "the user's archive installed");
    }

    private void deleteTheTownInFlightMode(MapController map, EngineView view) {
        Radio.connect(Radio.Network.NONE);
        GeoSearcher searcher = new GeoSearcher(this);
        searcher.search("cafe", AROUND_TOWN, GeoSearcher.MODE_QUERY);
        Phone.await("the search to fail", () -> searchFailed || found != null);
        check(searchFailed, "no search without a network");
        searcher.close();
        int[] before = pixels(view.picture());
        manager.forgetInstalledMaps();
        map.doClearCache(() -> cleared = true);
        Phone.await("the tiles deleted", () -> cleared);
        check(manager.installedMaps().isEmpty(), "no map installed");
        Phone.settle();
        check(Arrays.equals(before, pixels(view.picture())), "the tiles in memory still drawn");
        Radio.connect(Radio.Network.WIFI);
        searchFailed = false;
    }

    private void report(String reportServer, EngineView view) {
        UserReport report = new UserReport(reportServer);
        report.comment = "The bridge is closed";
        report.screen = Images.png(view.picture());
        FeedbackCollector collector = new FeedbackCollector((success, queueEmpty) -> reportSent = success);
        collector.send(report.toRecord());
        Phone.await("the report's answer", () -> reportSent != null);
        check(reportSent, "the report accepted");
        collector.close();
    }

    private void findACafeAndItsAddress() {
        GeoSearcher searcher = new GeoSearcher(this);
        searcher.search("cafe", AROUND_TOWN, GeoSearcher.MODE_QUERY);
        Phone.await("the cafes", () -> found != null || searchFailed);
        check(found != null && !found.organizations().isEmpty(), "cafes in the town");
        searcher.close();
        WorldPoint cafe = found.organizations().get(0).card().position();
        Point place = Point.ofWorld(cafe.x(), cafe.y());
        ReverseGeoCoder geoCoder = new ReverseGeoCoder(this);
        geoCoder.searchAddress(place.lat(), place.lon());
        Phone.await("the cafe's address", () -> address != null || searchFailed);
        check(address != null && !address.title().isEmpty(), "the address of the first cafe");
        geoCoder.close();
    }

    private void driveToWorkWithGuidance() {
        RouteController routes = new RouteController();
        routes.doStartRouting(RouteController.FOLDER);
        routes.onAutoRerouteSettingChanged(true);
        routes.build(RouteParameters.byCar(HOME, WORK, 1));
        Phone.await("the drive", () -> built != null || routeError != null);
        check(built != null && !built.routes().isEmpty(), "a drive from home to work");
        routes.doSetActiveRoute(0);
        Polyline path = new Polyline(routes.pointsOf(0).stream().map(TownErrands::placeOf).toList());
        List<Segment> segments = built.routes().get(0).segments();
        new LocationManager(fix -> {}).doStart();
        Gps.report(HOME.latitude(), HOME.longitude(), 0, Gps.ABSENT, ACCURACY);
        routes.doStartAssisting();
        guidedAt = Clock.now();
        for (double driven = 0; !arrived && driven < path.length() + SPEED * 20; driven += SPEED) {
            Point at = path.pointAt(driven);
            Gps.report(at.lat(), at.lon(), SPEED, path.bearingAt(driven), ACCURACY);
            told.add(nextManoeuvre(path, segments, driven));
            int rebuildsBefore = rebuilds;
            Phone.advance(STEP);
            Phone.settle();
            if (rebuilds > rebuildsBefore)
                rebuiltAfter.add(Duration.ofNanos(Clock.now() - guidedAt));
            if (rebuilds > rebuildsBefore && !goesTheSameWay(routes.pointsOf(0), path))
                reroutes++;
        }
        check(arrived, "the destination reached");
        check(told.get(told.size() - 1).startsWith("the destination in"), "the way told to its end");
        routes.doStopAssisting();
        routes.doStopRouting();
    }

    private boolean refreshedOnTime() {
        Duration last = Duration.ZERO;
        for (Duration after : rebuiltAfter) {
            if (after.minus(last).compareTo(REFRESH_DUE) > 0)
                return false;
            last = after;
        }
        return true;
    }

    private static String nextManoeuvre(Polyline path, List<Segment> segments, double driven) {
        for (Segment segment : segments.subList(1, segments.size())) {
            double at = segment.first() == null ? 0 : path.offsetOf(placeOf(segment.first().position()));
            if (at > driven)
                return "in " + Math.round(at - driven) + " m, action " + segment.action() + " onto " + segment.street();
        }
        return "the destination in " + Math.round(Math.max(0, path.length() - driven)) + " m";
    }

    private static boolean goesTheSameWay(List<Position> points, Polyline path) {
        if (points.isEmpty())
            return true;
        List<Point> places = points.stream().map(TownErrands::placeOf).toList();
        double rest = path.length() - path.offsetOf(places.get(0));
        return places.stream().allMatch(place -> path.distanceTo(place) <= SAME_WAY_METRES)
                && Math.abs(new Polyline(places).length() - rest) <= SAME_WAY_METRES;
    }

    private static int[] pixels(BufferedImage picture) {
        return picture.getRGB(0, 0, picture.getWidth(), picture.getHeight(), null, 0, picture.getWidth());
    }

    private static Point placeOf(Position position) {
        return Point.ofLatLon(position.latitude(), position.longitude());
    }

    @Override
    public void onMapListUpdated(Manager.ListStatus status) {
        listed = true;
    }

    @Override
    public void onJobEvents(List<JobEvent> events) {
        for (JobEvent event : events) {
            if (event.code() == JobEvent.Code.EXTRACTION_FINISHED)
                manager.apply(event.id());
            else if (event.code() == JobEvent.Code.FAILED)
                failed = true;
        }
    }

    @Override
    public void onInstalledMapListUpdated(JobId changed) {
        installed = true;
    }

    @Override
    public void onResult(SearchResult result) {
        found = result;
    }

    @Override
    public void onError() {
        searchFailed = true;
    }

    @Override
    public void onAddress(Card found) {
        address = found;
    }

    @Override
    public void onAddressNotFound() {
        searchFailed = true;
    }

    @Override
    public void onRoutesBuilt(RouteSet set) {
        if (set.parameters().rebuild())
            rebuilds++;
        else
            built = set;
    }

    @Override
    public void onRouteRequestFailed(int error) {
        routeError = error;
    }

    @Override
    public boolean onDestinationReached() {
        arrived = true;
        return true;
    }
}
