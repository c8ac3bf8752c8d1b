package scenarios.routing;

import static desktop.features.RouteFeature.placeOf;
import static desktop.features.RouteFeature.positionOf;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static service.town.Town.junctionNear;

import java.io.IOException;
import java.nio.file.Files;
import java.time.Duration;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Radio;
import service.Fault;
import service.Response;
import service.Stall;
import service.StartupEndpoint;
import service.markup.Markup;
import service.routing.Drive;
import service.routing.DriveReply;
import service.routing.Journey;
import service.routing.JourneyReply;
import service.routing.RouterEndpoint;
import service.town.Point;
import service.town.TransitLine;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.map.route.Leg;
import vorlat.vorlatorvik.map.route.Route;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteParameters;
import vorlat.vorlatorvik.map.route.RouteSet;
import vorlat.vorlatorvik.map.route.Segment;

class BuildScenario extends RoutesFixture {
    /** What single precision leaves of a position. */
    private static final double TOLERANCE_M = 4;
    private static final Point SUBURB = junctionNear(860, -480);
    private static final Point WEST_END = junctionNear(-1100, 60);
    private static final RouteParameters TRANSIT =
            RouteParameters.byPublicTransport(positionOf(SUBURB), positionOf(WEST_END));

    @Test
    void carRoutesAskedForBeforeTheStartupReplyArriveAsServed() {
        Stall startup = service.script(StartupEndpoint.PATH, Fault.stall());
        startRouting();
        routes.build(byCar(3));
        Phone.settle();
        assertEquals(List.of(), routeRequests());
        startup.release();
        Phone.await("the routes", () -> !built.isEmpty());

        assertEquals(1, routeRequests().size());
        assertEquals(3, routeRequests().get(0).query().integer("multi"));
        assertEquals(byCar(3), built.get(0).parameters());
        assertEquals(3, built.get(0).routes().size());
        List<Drive> served = Drive.between(START, END, 3, true);
        for (int i = 0; i < served.size(); i++)
            assertIsDrive(served.get(i), built.get(0).routes().get(i), routes.pointsOf(i));

        Drive.Stretch third = served.get(1).stretches().get(2);
        Position onIt = positionOf(third.path().pointAt(third.path().length() / 2));
        assertEquals("", routes.doGetCurrentAddressForActiveRoute(onIt.latitude(), onIt.longitude()));
        routes.doSetActiveRoute(1);
        assertEquals(
                third.street().name(), routes.doGetCurrentAddressForActiveRoute(onIt.latitude(), onIt.longitude()));
        assertEquals("", routes.doGetRoutePoints(3) + routes.doGetRoutePoints(-1));
    }

    @Test
    void aJourneyArrivesWithItsLegsAndIsDrawnInTheirColours() {
        startRouting();
        Route route = build(TRANSIT).routes().get(0);
        Journey served = Journey.between(SUBURB, WEST_END).get(0);
        List<Leg> legs = route.segments().stream().map(Segment::leg).toList();
        assertEquals(List.of(Leg.WALK, Leg.UNDERGROUND, Leg.TRANSFER, Leg.GROUND_TRANSPORT, Leg.WALK),
                legs.stream().map(Leg::type).toList());
        assertEquals(" 1 пересадки " + route.walkLength() + " м пешком", route.summary());
        assertEquals(served.walkedMetres(), route.walkLength(), TOLERANCE_M);
        assertNull(route.driving());
        assertEquals("Take «Wend Line»\nto Market", route.segments().get(1).street());
        assertEquals(JourneyReply.UNDERGROUND_COLOUR << 8 | 0xFF, legs.get(1).lineColour());
        assertEquals(List.of("College", "Heron Park", "Market"), legs.get(1).stations());
        assertEquals(List.of(new Leg.Transport(1, "bus", "7", null)), legs.get(3).transports());
        assertEquals(
                served.legs().get(3).stops().stream().map(TransitLine.Stop::name).toList(), legs.get(3).stations());

        show(0);
        assertTrue(blueOverGreenOn(served.legs().get(0)) < 10, "grey");
        assertTrue(blueOverGreenOn(served.legs().get(1)) > 30, "violet");
    }

    @Test
    void aBadReplyIsOneFailureAndLeavesTheShownRoute() {
        record Case(RouteParameters parameters, Fault fault, int error) {}
        int notFound = RouteController.ERROR_NOT_FOUND;
        int failed = RouteController.ERROR_FAILED;
        List<Case> cases = List.of(new Case(byCar(1), Fault.status(404), notFound),
                new Case(byCar(1), Fault.status(500), failed), new Case(byCar(1), Fault.status(200), failed),
                new Case(byCar(1), Fault.garbage(), notFound), new Case(byCar(1), Fault.cutBody(200), failed),
                new Case(TRANSIT, Fault.garbage(), notFound), new Case(TRANSIT, Fault.cutBody(200), failed));
        startRouting();
        jumpTo(START, ZOOM);
        Point onRoute = Drive.between(START, END, 1, true).get(0).path().pointAt(40);
        int bare = pixelAt(onRoute);
        build(byCar(1));
        show(0);
        String points = routes.doGetRoutePoints(0);

        for (Case each : cases) {
            errors.clear();
            service.forgetRequests();
            service.script(RouterEndpoint.PATH, 1, each.fault());
            routes.build(each.parameters());
            Phone.await("the failure", () -> !errors.isEmpty());
            Phone.advance(Duration.ofSeconds(2));
            Phone.settle();
            assertEquals(List.of(each.error()), errors, "case " + cases.indexOf(each));
            assertEquals(1, routeRequests().size());
        }
        show(7);
        assertEquals(1, built.size());
        assertEquals(points, routes.doGetRoutePoints(0));
        assertNotEquals(bare, pixelAt(onRoute));

        service.script(RouterEndpoint.PATH, Fault.reply(Response.xml(Markup.document())));
        assertEquals(List.of(), build(TRANSIT).routes());
    }

    @Test
    void aBuildThatFailedWithoutANetworkIsNotSentWhenItReturns() {
        startRouting();
        build(byCar(1));
        service.forgetRequests();
        Radio.connect(Radio.Network.NONE);
        routes.build(byCar(3));
        Phone.await("the failure", () -> !errors.isEmpty());

        Radio.connect(Radio.Network.WIFI);
        Phone.settle();
        build(TRANSIT);
        assertEquals(1, routeRequests().size());
        assertEquals(List.of(RouteController.ERROR_FAILED), errors);
    }

    @Test
    void onlyTheLatestBuildIsReported() {
        startRouting();
        routes.doRebuildRoute(52, 20);
        Stall slow = service.script(RouterEndpoint.PATH, 1, Fault.stall());
        routes.build(byCar(3));
        Phone.await("the first request", () -> slow.waiting() == 1);
        build(TRANSIT);
        slow.release();
        Phone.settle();
        assertEquals(List.of(TRANSIT), built.stream().map(RouteSet::parameters).toList());
        assertEquals(List.of(), errors);
        assertEquals(2, routeRequests().size());
    }

    @Test
    void nothingIsHeardOfACancelledBuild() {
        startRouting();
        Stall slow = service.script(RouterEndpoint.PATH, 1, Fault.stall());
        routes.build(byCar(1));
        Phone.await("the request", () -> slow.waiting() == 1);
        routes.doCancel();
        slow.release();
        Phone.settle();
        assertEquals(List.of(), built);
        assertEquals(List.of(), errors);
    }

    @Test
    void javaMayBuildAgainOrCloseTheMapFromTheCallback() {
        startRouting();
        map.addListener(new MapListener() {
            @Override
            public void onRoutesBuilt(RouteSet set) {
                if (set.parameters().equals(TRANSIT))
                    view.stopJob();
                else
                    routes.build(TRANSIT);
            }
        });
        routes.build(byCar(1));
        Phone.await("both builds", () -> built.size() == 2);
        Phone.settle();
        assertEquals("", routes.doGetRoutePoints(0));
    }

    @Test
    void storedRoutesComeBackOnceAfterARestart() throws Exception {
        runInAnotherProcess("buildAndStop");
        startRouting();
        routes.doRestoreRoutes();
        Phone.await("the stored routes", () -> !restored.isEmpty());
        assertEquals(Files.readString(storedFile("heard")), restored.get(0) + routes.doGetRoutePoints(2));
        assertEquals(0, storedFileCount());

        routes.doRestoreRoutes();
        assertEquals(List.of(restored.get(0), restored.get(0)), restored);
    }

    @Test
    void aJourneyKeepsItsLegsAndTimesAcrossARestart() throws Exception {
        runInAnotherProcess("buildJourneyAndStop");
        startRouting();
        routes.doRestoreRoutes();
        Phone.await("the stored routes", () -> !restored.isEmpty());
        assertEquals(Files.readString(storedFile("heard")), restored.get(0).toString());

        Leg ride = restored.get(0).routes().get(0).segments().get(1).leg();
        assertEquals("Wend Line", ride.lineName());
        assertEquals(Journey.between(SUBURB, WEST_END).get(0).legs().get(1).seconds(), ride.time() / 1e9, 1);
    }

    @Test
    void aStoredSetThatIsCutShortRestoresNothing() throws Exception {
        runInAnotherProcess("buildAndStop");
        byte[] whole = Files.readAllBytes(storedFile("route.vr"));
        Files.write(storedFile("route.vr"), Arrays.copyOf(whole, whole.length - 1));
        startRouting();
        routes.doRestoreRoutes();
        Phone.await("the files to go", () -> storedFileCount() == 0);
        Phone.settle();
        assertEquals(List.of(), restored);
    }

    void buildJourneyAndStop() throws IOException {
        startRouting();
        RouteSet set = build(TRANSIT);
        routes.doStopRouting();
        Phone.await("the files", () -> storedFileCount() == 2);
        Files.writeString(storedFile("heard"), set.toString());
        closeView();
    }

    void buildAndStop() throws IOException {
        startRouting();
        RouteSet set = build(byCar(3));
        routes.doStopRouting();
        Phone.await("the files", () -> storedFileCount() == 2);
        Files.writeString(storedFile("heard"), set + routes.doGetRoutePoints(2));
        closeView();
    }

    private int blueOverGreenOn(Journey.Leg leg) {
        Point middle = leg.path().pointAt(leg.path().length() * 0.4);
        jumpTo(middle, 17);
        return (pixelAt(middle) & 0xFF) - (pixelAt(middle) >> 8 & 0xFF);
    }

    private static void assertIsDrive(Drive drive, Route route, List<Position> points) {
        assertEquals((int) drive.path().length(), route.length());
        assertEquals(Duration.ofSeconds(drive.seconds()).toNanos(), route.duration());
        assertEquals(Duration.ofSeconds(drive.secondsInTraffic()).toNanos(), route.driving().jamsTime());
        assertTrue(route.includesTraffic());
        assertTrue(route.segments().stream().anyMatch(segment -> segment.action() != DriveReply.STRAIGHT_ON));

        List<Drive.Stretch> stretches = drive.stretches();
        assertEquals(stretches.size(), route.segments().size());
        for (int i = 0; i < stretches.size(); i++)
            assertIsStretch(stretches.get(i), route.segments().get(i));
        List<Point> served = stretches.stream().flatMap(stretch -> stretch.path().points().stream()).toList();
        assertEquals(served.size(), points.size());
        for (int i = 0; i < served.size(); i++)
            assertEquals(0, placeOf(points.get(i)).distanceTo(served.get(i)), TOLERANCE_M);
    }

    private static void assertIsStretch(Drive.Stretch stretch, Segment segment) {
        assertEquals(stretch.street().name(), segment.street());
        assertEquals(
                List.of(stretch.street().roadClass().name().toLowerCase(Locale.ROOT)), segment.manoeuvre().labels());
        assertEquals(DriveReply.POINT_ZOOM, segment.first().zoom());
        assertEquals(0, placeOf(segment.last().position()).distanceTo(stretch.path().end()), TOLERANCE_M);
        Point corner = Point.ofWorld(segment.min().x(), segment.max().y());
        assertEquals(stretch.path().bounds().getMinX(), corner.x(), TOLERANCE_M);
        assertEquals(stretch.path().bounds().getMaxY(), corner.y(), TOLERANCE_M);
    }
}
