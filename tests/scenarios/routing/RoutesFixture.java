package scenarios.routing;

import static desktop.features.RouteFeature.positionOf;
import static service.town.Town.junctionNear;

import desktop.Demo;
import java.awt.geom.Point2D;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import phone.Clock;
import phone.Phone;
import phone.Storage;
import scenarios.MapScenario;
import service.Request;
import service.routing.RouterEndpoint;
import service.town.Point;
import service.town.Town;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteParameters;
import vorlat.vorlatorvik.map.route.RouteSet;

/** The map with routing started, on a stopped clock, and all that Java has heard of it. */
abstract class RoutesFixture extends MapScenario implements MapListener {
    static final Point START = junctionNear(-760, 760);
    static final Point END = junctionNear(560, -560);

    final RouteController routes = new RouteController();
    final List<RouteSet> built = new ArrayList<>();
    final List<RouteSet> restored = new ArrayList<>();
    final List<Integer> errors = new ArrayList<>();

    @Override
    public void onRoutesBuilt(RouteSet set) {
        built.add(set);
    }

    @Override
    public void onRoutesRestored(RouteSet set) {
        restored.add(set);
    }

    @Override
    public void onRouteRequestFailed(int error) {
        errors.add(error);
    }

    final void startRouting() {
        Clock.stop();
        startApplication();
        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_NEVER);
        map.addListener(this);
        openMap();
        routes.doStartRouting(RouteController.FOLDER);
    }

    static RouteParameters byCar(int routeCount) {
        return RouteParameters.byCar(positionOf(START), positionOf(END), routeCount);
    }

    final RouteSet build(RouteParameters parameters) {
        int before = built.size();
        routes.build(parameters);
        Phone.await("the routes", () -> built.size() > before);
        return built.get(before);
    }

    final void show(int index) {
        routes.doSetActiveRoute(index);
        Phone.settle();
    }

    final List<Request> routeRequests() {
        return service.requests(RouterEndpoint.PATH);
    }

    final int pixelAt(Point place) {
        Point2D.Float screen = map.toScreen(Demo.worldOf(place));
        return pixelAt(screen.x, screen.y);
    }

    static Path storedFile(String name) {
        return Storage.folderOf(Storage.Root.DATA).resolve("routes").resolve(name);
    }

    static long storedFileCount() {
        return List.of("route.vr", "route-flag.vr").stream().filter(name -> Files.exists(storedFile(name))).count();
    }
}
