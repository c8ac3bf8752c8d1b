package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import org.junit.jupiter.api.Test;
import phone.Phone;

/** The routes on the map when the window closed, which it shows again when it opens. */
class ChosenRouteScenario extends WindowScenario {
    @Test
    void theRouteThatWasShownIsShownAgainAfterARestart() throws IOException, InterruptedException {
        runInAnotherProcess("chooseTheSecondRouteAndClose");
        open();
        Phone.await("the restored routes", () -> hasTold("route "));
        assertEquals("route 2 of 3", told.stream()
                                             .filter(line -> line.startsWith("route "))
                                             .findFirst()
                                             .orElseThrow()
                                             .substring(0, "route 2 of 3".length()));
    }

    void chooseTheSecondRouteAndClose() {
        open();
        try {
            press("Drive");
            Phone.await("the routes", () -> hasTold("route 1 of 3"));
            press("Next route");
            assertEquals("route 2 of 3", lastTold().substring(0, "route 2 of 3".length()));
        } finally {
            close();
        }
    }
}
