package desktop.tour;

import desktop.Demo;
import desktop.features.Guidance;
import desktop.features.RouteFeature;
import desktop.features.RouteMarkers;
import java.util.List;
import phone.Phone;
import service.town.Point;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.map.route.Leg;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteSet;

/** The drives across the town, guidance along one of them, a journey on public transport, and a wrong turn. */
record RouteStops(Demo demo, RouteFeature feature) implements FeatureStops {
    /** Looks at the routes that the feature's own controller built: every controller steers the map's routes. */
    private static final RouteController ROUTES = new RouteController();

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("route", this::showDrive, feature::putAway),
                new Stop("guidance", false, this::guide, feature::putAway),
                Stop.withPicture("transit", this::showRide, feature::putAway),
                Stop.withPicture("reroute", this::showReroute, feature::putAway));
    }

    private void showDrive() {
        RouteSet drives = awaitRoutes(feature::drive);
        Demo.check(drives.routes().size() == RouteFeature.ALTERNATIVES, "three ways to drive");
        checkLineIsDrawn();
        checkWholeRouteShows();
    }

    /** The advice counts down to the first turn while the driver drives on, and guidance ends when asked. */
    private void guide() {
        awaitRoutes(feature::drive);
        feature.toggleGuidance();
        Guidance.Advice first = feature.lastAdvice().orElse(null);
        Demo.check(first != null && first.step() == 0, "advice on the first manoeuvre");
        Phone.advance(RouteFeature.DRIVING_STEP.multipliedBy(3));
        Guidance.Advice later = feature.lastAdvice().orElseThrow();
        Demo.check(later.step() > 0 || later.metres() < first.metres(), "the turn to come nearer");
        feature.toggleGuidance();
        Demo.check(!feature.isGuiding(), "guidance to end");
    }

    private void showRide() {
        RouteSet rides = awaitRoutes(feature::ride);
        List<Integer> legs = rides.routes().get(0).segments().stream().map(segment -> segment.leg().type()).toList();
        Demo.check(legs.containsAll(List.of(Leg.UNDERGROUND, Leg.GROUND_TRANSPORT)), "both lines to be taken");
        checkLineIsDrawn();
    }

    private void showReroute() {
        awaitRoutes(feature::drive);
        feature.toggleGuidance();
        feature.takeWrongTurn();
        Phone.settle();
        Phone.advance(RouteFeature.REROUTE_GRACE.plusSeconds(1));
        Phone.await("the new route", () -> feature.found().map(set -> set.parameters().rebuild()).orElse(false));
        feature.fitView(ROUTES.pointsOf(0));
        Demo.check(RouteFeature.placeOf(ROUTES.pointsOf(0).get(0)).distanceTo(feature.astray().orElseThrow()) < 5,
                "it to start where the driver is");
        checkLineIsDrawn();
    }

    private RouteSet awaitRoutes(Runnable build) {
        build.run();
        Phone.await("the routes", () -> feature.found().isPresent());
        return feature.found().orElseThrow();
    }

    /** Every point of the route is in the view, and the two ends carry their markers. */
    private void checkWholeRouteShows() {
        List<Point> points = ROUTES.pointsOf(feature.shown()).stream().map(RouteFeature::placeOf).toList();
        for (Point point : points)
            Demo.check(Picture.isInView(demo, demo.map.toScreen(Demo.worldOf(point))), "the whole route in the view");
        Demo.check(Picture.colourAt(demo, points.get(0)) == RouteMarkers.START_COLOUR.getRGB(), "the start's marker");
        Demo.check(Picture.colourAt(demo, points.get(points.size() - 1)) == RouteMarkers.FINISH_COLOUR.getRGB(),
                "the finish's marker");
    }

    private void checkLineIsDrawn() {
        List<Position> points = ROUTES.pointsOf(0);
        Point middle = RouteFeature.placeOf(points.get(points.size() / 2));
        ROUTES.doSetVisible(false);
        int without = Picture.colourAt(demo, middle);
        ROUTES.doSetVisible(true);
        Demo.check(Picture.colourAt(demo, middle) != without, "the route on the map");
    }
}
