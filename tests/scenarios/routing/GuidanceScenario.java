package scenarios.routing;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static service.town.Town.junctionNear;

import desktop.Demo;
import java.time.Duration;
import java.util.List;
import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import service.Parameters;
import service.routing.Drive;
import service.routing.RouterEndpoint;
import service.tiles.TileContent;
import service.tiles.TileEndpoint;
import service.town.Point;
import service.town.Polyline;
import vorlat.vorlatorvik.map.route.RouteOverlay;

class GuidanceScenario extends RoutesFixture {
    private static final Point ASTRAY = junctionNear(560, 420);
    private static final Polyline PATH = Drive.between(START, END, 1, true).get(0).path();
    private static final double SPEED = 10;
    private static final double COURSE = 45;

    private BooleanSupplier answerToArrival = () -> false;
    private int arrivals;

    @Override
    public boolean onDestinationReached() {
        arrivals++;
        return answerToArrival.getAsBoolean();
    }

    @Test
    void aDriverWhoStraysGetsANewRouteAfterFifteenSeconds() {
        startGuidance();
        assertTrue(PATH.distanceTo(ASTRAY) > 200);
        Point onNewRoute = Drive.between(ASTRAY, END, 1, true).get(0).path().pointAt(120);
        driveAt(ASTRAY);
        int bare = pixelAt(onNewRoute);
        pass(10);
        assertEquals(List.of(), routeRequests());

        pass(5);
        assertEquals(1, routeRequests().size());
        Parameters query = routeRequests().get(0).query();
        assertTrue(query.flag("rebuild"));
        assertEquals(COURSE, query.integer("dir"), 1);
        assertEquals(SPEED * Point.UNITS_PER_METRE, query.integer("speed"), 10);
        assertEquals(0, RouterEndpoint.worldPoint(query, "point1").distanceTo(ASTRAY), 5);
        assertTrue(built.get(1).parameters().rebuild());
        assertNotEquals(bare, pixelAt(onNewRoute));

        routes.doStopAssisting();
        driveAt(END);
        pass(5);
        assertEquals(0, arrivals);
    }

    @Test
    void whereTheMetadataOffersNoGuidanceNothingIsRebuilt() {
        service.endpoint(TileEndpoint.class).setContent(TileContent.offering("routing"));
        startGuidance();
        driveAt(ASTRAY);
        pass(70);
        assertEquals(List.of(), routeRequests());

        int x = ASTRAY.worldX();
        int y = ASTRAY.worldY();
        assertFalse(map.doIsRouteGuidanceEnabled(x, y));
        assertTrue(map.doIsRouteGuidanceEnabled(0, 0), "out of view");
        assertTrue(new RouteOverlay().checkRoutingPossibility(x, y, RouteOverlay.KIND_VEHICLE));
        assertFalse(new RouteOverlay().checkRoutingPossibility(x, y, RouteOverlay.KIND_PUBLIC_TRANSPORT));
        assertFalse(new RouteOverlay().checkRoutingPossibility(0, 0, 3));
    }

    @Test
    void arrivalEndsTheRouteOnceJavaAgrees() {
        startGuidance();
        Point onRoute = PATH.pointAt(PATH.length() - 120);
        driveAt(END);
        pass(5);
        int withLine = pixelAt(onRoute);
        assertEquals(1, arrivals);
        assertEquals(2, storedFileCount());

        answerToArrival = () -> true;
        pass(15);
        assertEquals(2, arrivals);
        assertEquals(0, storedFileCount());
        assertNotEquals(withLine, pixelAt(onRoute));
        routes.doSetActiveRoute(0);
        assertEquals("", routes.doGetRoutePoints(0));
    }

    @Test
    void javaMayCloseTheMapOnArrival() {
        startGuidance();
        answerToArrival = () -> {
            view.stopJob();
            return true;
        };
        driveAt(END);
        pass(15);
        assertEquals(1, arrivals);
    }

    @Test
    void nearingACornerZoomsInOneLevelATickUnlessTheMapWasTouched() {
        startGuidance();
        routes.onAutoRerouteSettingChanged(false);
        routes.onAutoZoomSettingChanged(true);
        routes.onMapRotationSettingChanged(true);
        Point beforeCorner = PATH.pointAt(firstCorner() - 40);
        driveAt(beforeCorner);
        jumpTo(beforeCorner, 13);
        pass(5);
        assertEquals(14, map.getZoomCurrent());
        pass(5);
        assertEquals(15, map.getZoomCurrent());

        fingers.tap(10, 10);
        pass(6);
        assertEquals(15, map.getZoomCurrent());
        pass(10);
        assertTrue(map.getZoomCurrent() > 15);
    }

    private void startGuidance() {
        startRouting();
        build(byCar(1));
        routes.doSetActiveRoute(0);
        driveAt(START);
        service.forgetRequests();
        routes.onAutoRerouteSettingChanged(true);
        routes.doStartAssisting();
    }

    /** Often enough for the engine's smoothing to have caught up. */
    private void driveAt(Point place) {
        jumpTo(place, ZOOM);
        for (int i = 0; i < 3; i++)
            Demo.reportFix(place, SPEED, COURSE);
        Phone.settle();
    }

    /** A second at a time, so that the worker and the service keep up. */
    private void pass(int seconds) {
        for (long end = Clock.now() + Duration.ofSeconds(seconds).toNanos(); Clock.now() < end;) {
            Phone.advance(Duration.ofSeconds(1));
            Phone.settle();
        }
    }

    private static double firstCorner() {
        double offset = 100;
        while (Math.abs(Math.IEEEremainder(PATH.bearingAt(offset + 1) - PATH.bearingAt(offset), 360)) < 60)
            offset++;
        return offset;
    }
}
