package example;

import java.awt.image.BufferedImage;
import java.util.Arrays;
import java.util.function.Consumer;
import phone.Phone;
import phone.SettingsFile;
import service.MapService;
import vorlat.core.CoreApplication;
import vorlat.core.EngineView;
import vorlat.vorlatmaps.MapActivity;
import vorlat.vorlatmaps.search.protocol.GeoSearcher;
import vorlat.vorlatmaps.search.protocol.SearchContext;
import vorlat.vorlatmaps.search.protocol.SearchResult;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.WorldPoint;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteParameters;
import vorlat.vorlatorvik.map.route.RouteSet;

/**
 * An application of its own on the library and the stand-in service: it opens the map on the town, finds the cafes and
 * shows a drive across the town, all on the main thread. It fails when one of them does not work. Argument: an empty
 * folder for the phone's state.
 */
public final class TownMap implements MapListener, GeoSearcher.Listener {
    /** Above 13, so that the engine leaves the fatal signals to the Java VM. */
    private static final int SYSTEM_LEVEL = 33;
    private static final int WIDTH = 480;
    private static final int HEIGHT = 640;
    private static final float ZOOM = 15;

    /** The middle of the town, 52° N 20° E, in the world plane; two of its junctions, in degrees. */
    private static final WorldPoint TOWN = new WorldPoint(1_193_046_453, 711_151_734);
    private static final Position HOME = new Position(51.99270f, 19.99445f);
    private static final Position WORK = new Position(52.00484f, 20.00770f);

    /** About a kilometre to each side of the middle. */
    private static final SearchContext AROUND_TOWN = SearchContext.around(52.0, 20.0, 0.01, 16);

    /** The drawn town has thousands; a map without its tiles has one. */
    private static final int MANY_COLOURS = 100;

    private SearchResult found;
    private RouteSet built;

    /** A search or a route request. */
    private boolean failed;

    public static void main(String[] arguments) {
        onTheTown(arguments[0], service -> new TownMap().run());
        System.out.println("the town, its cafes and a drive across it were shown");
    }

    /** Starts the stand-in service and the engine on the phone's folder, runs the application and puts them away. */
    static void onTheTown(String folder, Consumer<MapService> application) {
        try (MapService service = new MapService()) {
            Phone.prepare(folder);
            SettingsFile.Claim starting = SettingsFile.pointAt(service.startupHost());
            try {
                CoreApplication.init(SYSTEM_LEVEL, "vorlatmaps", null, null, null, null);
            } finally {
                starting.close();
            }
            try {
                application.accept(service);
            } finally {
                CoreApplication.shutdown();
            }
            check(service.refusals().isEmpty(), "no request that the service refused: " + service.refusals());
        }
    }

    private void run() {
        EngineView view = new EngineView(WIDTH, HEIGHT);
        view.resume();
        MapController map = new MapController(TOWN, ZOOM);
        map.addListener(this);
        MapActivity.open(view, map);
        Phone.settle();
        check(colours(view.picture()) >= MANY_COLOURS, "the town on the map");
        findCafes();
        showDrive(view);
        view.pause();
        view.close();
    }

    private void findCafes() {
        GeoSearcher searcher = new GeoSearcher(this);
        searcher.search("cafe", AROUND_TOWN, GeoSearcher.MODE_QUERY);
        Phone.await("the cafes", () -> found != null || failed);
        check(found != null && !found.organizations().isEmpty(), "cafes in the town");
        searcher.close();
    }

    private void showDrive(EngineView view) {
        RouteController routes = new RouteController();
        routes.doStartRouting(RouteController.FOLDER);
        routes.build(RouteParameters.byCar(HOME, WORK, 1));
        Phone.await("the drive", () -> built != null || failed);
        check(built != null && !built.routes().isEmpty(), "a drive from home to work");
        BufferedImage before = view.picture();
        routes.doSetActiveRoute(0);
        Phone.settle();
        check(!Arrays.equals(pixels(before), pixels(view.picture())), "the drive on the map");
        routes.doStopRouting();
    }

    @Override
    public void onResult(SearchResult result) {
        found = result;
    }

    @Override
    public void onError() {
        failed = true;
    }

    @Override
    public void onRoutesBuilt(RouteSet set) {
        built = set;
    }

    @Override
    public void onRouteRequestFailed(int error) {
        failed = true;
    }

    private static long colours(BufferedImage picture) {
        return Arrays.stream(pixels(picture)).distinct().count();
    }

    private static int[] pixels(BufferedImage picture) {
        return picture.getRGB(0, 0, picture.getWidth(), picture.getHeight(), null, 0, picture.getWidth());
    }

    static void check(boolean condition, String expectation) {
        if (!condition)
            throw new AssertionError("expected " + expectation);
    }
}
