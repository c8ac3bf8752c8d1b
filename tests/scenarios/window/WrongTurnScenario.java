package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;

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
        assertEquals(
                "off the route: guidance starts again, looks after 15 s and then asks for a new route", lastTold());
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
}
