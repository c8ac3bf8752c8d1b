package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.features.RouteFeature;
import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import service.town.Point;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.map.route.RouteController;

/** A driver off the route, whom guidance puts right. */
class WrongTurnScenario extends WindowScenario {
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

        press("Wrong turn");
        assertEquals("this route was found on the way: press Drive for a drive to stray from", lastTold());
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
}
