package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;

/** What the window tells the user, who takes it at its word. */
class MessagesScenario extends WindowScenario {
    @Test
    void aDriveAskedForWithoutANetworkSaysSoAndComesWhenTheNetworkIsBack() {
        open();
        press("Flight mode");
        press("Drive");
        Phone.await("the failure", () -> hasTold("no route"));
        assertEquals("no route: there is no network; the routes come when it is back", lastTold());
        press("Flight mode");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
    }

    @Test
    void findMeTellsHowPreciselyTheUserWasFoundAndSaysFindingOnlyOnce() {
        open();
        press("Find me");
        Phone.settle();
        assertEquals(List.of("finding you", "you are in the middle of the map, found to 8 m"),
                told.stream().filter(line -> line.contains("you")).toList());
        press("Find me");
        Phone.settle();
        assertEquals(1, told.stream().filter(line -> line.equals("finding you")).count());
    }
}
