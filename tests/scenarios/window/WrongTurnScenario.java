package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.features.RouteFeature;
import java.io.IOException;
import java.time.Duration;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import service.routing.RouterEndpoint;
import service.town.Point;
import service.town.Polyline;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.location.LocationManager;
import vorlat.vorlatorvik.map.route.RouteController;

/** A driver off the route, whom guidance puts right. */
class WrongTurnScenario extends WindowScenario {
    /** A fix carries its degrees in single precision. */
    private static final double FIX_ROUNDING_METRES = 1;

    @Test
    void theNewRouteComesWhenTheWindowSaysEvenWhileGuidanceHadLongRun() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        Phone.advance(Duration.ofSeconds(20));

        press("Wrong turn");
        assertEquals("a wrong turn: you are off route 1, which stays on the map; in 15 s guidance sees that and asks"
                             + " for a new route from where you are",
                lastTold());
        long turnedAt = Clock.now();
        // The map follows the driver there and plays in the new place's tiles on the phone's clock, for as long as they
        // take to arrive. That comes first, within the 14 s, so the settle before the check has nothing left to play.
        Phone.settle();
        Phone.advance(Duration.ofNanos(turnedAt - Clock.now()).plusSeconds(14));
        Phone.settle();
        assertFalse(hasTold("rerouted"), "a new route before guidance looked");
        Phone.advance(Duration.ofSeconds(1));
        Phone.await("the new route", () -> hasTold("rerouted"));

        // Guidance goes on along the new route, and the driver with it, at once and for good.
        int rerouted = told.size();
        Phone.advance(Duration.ofSeconds(3));
        Phone.settle();
        assertTrue(told.stream().skip(rerouted).anyMatch(line -> line.startsWith("in ")),
                "a manoeuvre on the new route: " + told.subList(rerouted, told.size()));
        Phone.advance(Duration.ofSeconds(45));
        Phone.settle();
        assertEquals(1, told.stream().filter(line -> line.startsWith("rerouted")).count(), String.join("\n", told));

        // The new route begins where the driver turned up, so a second wrong turn leads elsewhere, away from all of it.
        Point first = features.route.astray().orElseThrow();
        strayAndSeeTheNewRoute();
        assertNotEquals(first, features.route.astray().orElseThrow());
    }

    /**
     * Guidance finds the route again once a minute while the driver keeps to it. What comes is the driver's route,
     * which a wrong turn leaves as it leaves the drive that Drive found.
     */
    @Test
    void aWrongTurnAfterMoreThanAMinuteOfGuidanceLeavesTheRouteThatGuidanceFoundAgain() {
        open();
        driveForMoreThanAMinute();
        strayAndSeeTheNewRoute();
    }

    /** The engine restores the route that guidance found again, and a wrong turn leaves it. */
    @Test
    void aWrongTurnLeavesTheRouteThatGuidanceFoundAgainAfterARestart() throws IOException, InterruptedException {
        runInAnotherProcess("driveForMoreThanAMinuteAndClose");
        open();
        Phone.await("the restored route", () -> hasTold("route 1 of 1: "));
        assertTrue(features.route.found().orElseThrow().parameters().rebuild(), "the route found on the way");
        press("Guidance");
        strayAndSeeTheNewRoute();
    }

    void driveForMoreThanAMinuteAndClose() {
        open();
        try {
            driveForMoreThanAMinute();
        } finally {
            close();
        }
    }

    /** Until guidance has found the route again, second by second as the window drives. */
    private void driveForMoreThanAMinute() {
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        int asked = demo.service.requests(RouterEndpoint.PATH).size();
        for (int second = 1; second <= 66 || !features.route.found().orElseThrow().parameters().rebuild(); second++) {
            assertTrue(second <= 90, "guidance found no route on the way");
            Phone.advance(RouteFeature.DRIVING_STEP);
            Phone.settle();
        }
        assertEquals(asked + 1, demo.service.requests(RouterEndpoint.PATH).size(), "the routes found on the way");
        assertFalse(hasTold("rerouted"), String.join("\n", told));
    }

    /** Guidance asks for a new route when it first looks, and it begins where the driver turned up. */
    private void strayAndSeeTheNewRoute() {
        int before = told.size();
        press("Wrong turn");
        assertEquals("a wrong turn: you are off route 1, which stays on the map; in 15 s guidance sees that and asks"
                             + " for a new route from where you are",
                lastTold());
        Phone.settle();
        Phone.advance(RouteFeature.REROUTE_GRACE.plusSeconds(1));
        Phone.await("the new route", () -> told.stream().skip(before).anyMatch(line -> line.startsWith("rerouted")));
        Point astray = features.route.astray().orElseThrow();
        Point start = RouteFeature.placeOf(features.route.shownPoints().get(0));
        assertEquals(0, start.distanceTo(astray), 5, "where the new route starts");
    }

    /**
     * The second drive passes the first place that a wrong turn leads to, so the driver turns up elsewhere. The route
     * that the engine guides along is seen in the street that it names at a place where the two drives part.
     */
    @Test
    void aWrongTurnOffTheSecondDriveKeepsItShownAndGuidedUntilTheNewRouteComes() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        RouteController active = new RouteController();
        Position parting = RouteFeature.positionOf(RouteFeature.ASTRAY_PLACES.get(0));
        String onFirst = active.doGetCurrentAddressForActiveRoute(parting.latitude(), parting.longitude());
        press("Next route");
        assertTrue(lastTold().startsWith("route 2 of 3: "), lastTold());
        String onSecond = active.doGetCurrentAddressForActiveRoute(parting.latitude(), parting.longitude());
        assertNotEquals(onFirst, onSecond, "the drives part there");
        press("Guidance");
        Phone.advance(Duration.ofSeconds(5));

        int before = told.size();
        press("Wrong turn");
        assertEquals("a wrong turn: you are off route 2, which stays on the map; in 15 s guidance sees that and asks"
                             + " for a new route from where you are",
                lastTold());
        Point astray = features.route.astray().orElseThrow();
        assertNotEquals(RouteFeature.ASTRAY_PLACES.get(0), astray);
        Phone.settle();
        assertEquals(1, features.route.shown());
        assertEquals(onSecond, active.doGetCurrentAddressForActiveRoute(parting.latitude(), parting.longitude()));

        Phone.advance(Duration.ofSeconds(16));
        Phone.await("the new route", () -> hasTold("rerouted"));
        List<String> since = told.subList(before, told.size());
        assertTrue(since.stream().noneMatch(line -> line.startsWith("route ")), String.join("\n", since));
        assertEquals(
                0, RouteFeature.placeOf(active.pointsOf(0).get(0)).distanceTo(astray), 5, "where the new route starts");
    }

    /**
     * Without guidance there is nothing to stray from: before Guidance and after Guidance has ended, a wrong turn says
     * so, and neither guidance nor the driver moves again.
     */
    @Test
    void aWrongTurnWithoutGuidanceSaysSoAndStartsNoGuidance() {
        record Case(String name, Consumer<WrongTurnScenario> before) {}
        List<Case> cases = List.of(new Case("before guidance", scenario -> {}), new Case("after guidance", scenario -> {
            scenario.press("Guidance");
            Phone.advance(Duration.ofSeconds(3));
            scenario.press("Guidance");
            assertEquals("guidance ended", scenario.lastTold());
        }));
        open();
        for (Case before : cases) {
            press("Drive");
            Phone.await("the routes", () -> features.route.found().isPresent());
            Phone.settle();
            before.before.accept(this);
            int asked = demo.service.requests(RouterEndpoint.PATH).size();
            int pressed = told.size();
            press("Wrong turn");
            assertEquals("a wrong turn leaves a guided drive, and guidance is off: press Guidance first", lastTold(),
                    before.name);
            Phone.advance(RouteFeature.REROUTE_GRACE.plusSeconds(20));
            Phone.settle();
            List<String> since = told.subList(pressed + 1, told.size());
            assertEquals(List.of(), since, before.name);
            assertFalse(features.route.isGuiding(), before.name);
            assertTrue(features.route.astray().isEmpty(), before.name);
            assertEquals(asked, demo.service.requests(RouterEndpoint.PATH).size(), "routes asked for " + before.name);
        }
    }

    /**
     * Guidance asks for a route from the driver every minute while they keep to the route; the route that comes goes
     * the same way, and the driver is told nothing of it, and drives on where they are.
     */
    @Test
    void theRouteThatGuidanceFindsAgainWhileTheDriverKeepsToItIsNotToldAsAReroute() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        int asked = demo.service.requests(RouterEndpoint.PATH).size();
        Polyline drive = new Polyline(features.route.shownPoints().stream().map(RouteFeature::placeOf).toList());
        double toGo = drive.length();
        for (int second = 1; second <= 130; second++) {
            Phone.advance(RouteFeature.DRIVING_STEP);
            Phone.settle();
            LocationManager.Fix fix = LocationManager.lastFix();
            double left = drive.length() - drive.offsetOf(Point.ofLatLon(fix.latitude(), fix.longitude()));
            assertTrue(left <= toGo + FIX_ROUNDING_METRES, "the driver went back after " + second + " s");
            toGo = left;
        }
        assertTrue(demo.service.requests(RouterEndpoint.PATH).size() >= asked + 2, "the routes found on the way");
        assertTrue(features.route.found().orElseThrow().parameters().rebuild(), "a route found on the way");
        assertTrue(features.route.isGuiding());
        assertFalse(hasTold("rerouted"), String.join("\n", told));
    }

    /**
     * Without a network guidance cannot find the route again, and goes on along the one that it has; only a driver
     * who took a wrong turn waits for a new route, and hears once that none came. Guidance asks again while the driver
     * is off the route, and the new route comes once the network is back.
     */
    @Test
    void guidanceThatCannotAskForARouteWithoutANetworkGoesOnAndTellsOnlyTheDriverAstray() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        press("Flight mode");
        int cut = told.size();
        for (int second = 0; second < 70; second++) {
            Phone.advance(RouteFeature.DRIVING_STEP);
            Phone.settle();
        }
        press("Flight mode");
        Phone.advance(Duration.ofSeconds(5));
        Phone.settle();
        assertTrue(features.route.isGuiding());
        List<String> since = told.subList(cut, told.size());
        assertTrue(since.stream().noneMatch(line -> line.contains("route") || line.equals("guidance ended")),
                String.join("\n", since));

        press("Wrong turn");
        press("Flight mode");
        Phone.advance(RouteFeature.REROUTE_GRACE.plusSeconds(1));
        Phone.await("the word that no route came", () -> hasTold("no new route"));
        assertEquals("no new route from where you are without a network: guidance asks again, and one comes once the"
                             + " network is back",
                lastTold());
        for (int second = 0; second < 40; second++) {
            Phone.advance(Duration.ofSeconds(1));
            Phone.settle();
        }
        assertEquals(1, told.stream().filter(line -> line.startsWith("no new route")).count(), String.join("\n", told));
        press("Flight mode");
        Phone.advance(RouteFeature.REROUTE_GRACE.plusSeconds(5));
        Phone.await("the new route", () -> hasTold("rerouted"));
    }

    /**
     * The engine hears the network come back, and the route that guidance could not find without it comes then,
     * not when guidance would next look.
     */
    @Test
    void theNewRouteThatANetworkCutHeldBackComesAsSoonAsTheNetworkIsBack() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        press("Flight mode");
        press("Wrong turn");
        Phone.settle();
        Phone.advance(RouteFeature.REROUTE_GRACE.plusSeconds(1));
        Phone.await("the word that no route came", () -> hasTold("no new route"));
        Phone.advance(Duration.ofSeconds(2));
        Phone.settle();
        assertFalse(hasTold("rerouted"));

        press("Flight mode");
        assertTrue(demo.stateLine().contains("on wifi"), demo.stateLine());
        long back = Clock.now();
        Phone.await("the new route", () -> hasTold("rerouted"));
        Duration waited = Duration.ofNanos(Clock.now() - back);
        assertTrue(waited.compareTo(Duration.ofSeconds(2)) < 0, "the new route came " + waited + " after the network");
    }

    /** Rounded up, so that a short drive does not read as taking no time. */
    @Test
    void aDrivesTimeIsToldInWholeMinutesRoundedUp() {
        record Case(Duration drive, String told) {}
        List<Case> cases = List.of(new Case(Duration.ZERO, "under a minute"),
                new Case(Duration.ofSeconds(59), "under a minute"), new Case(Duration.ofSeconds(60), "1 min"),
                new Case(Duration.ofSeconds(60).plusNanos(1), "2 min"), new Case(Duration.ofSeconds(179), "3 min"));
        for (Case drive : cases)
            assertEquals(drive.told, RouteFeature.timeOf(drive.drive), drive.drive.toString());
    }
}
