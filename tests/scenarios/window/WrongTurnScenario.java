package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.time.Duration;
import org.junit.jupiter.api.Test;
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
        Phone.advance(Duration.ofSeconds(14));
        Phone.settle();
        assertFalse(hasTold("rerouted"), "a new route before guidance looked");
        Phone.advance(Duration.ofSeconds(1));
        Phone.await("the new route", () -> hasTold("rerouted"));

        press("Wrong turn");
        assertEquals("this route was found on the way: press Drive for a drive to stray from", lastTold());
    }
}
