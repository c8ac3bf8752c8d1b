package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import phone.Phone;

/** The built-in town guide, whose layers the window tells of when they are in. */
class TownGuideScenario extends WindowScenario {
    @Test
    void theGuideTellsHowManyOfEachItShows() {
        open();
        press("Town guide");
        Phone.await("the guide's layers", () -> hasTold("the town guide shows"));
        String shows = told.stream().filter(line -> line.startsWith("the town guide shows")).findFirst().orElseThrow();
        assertTrue(shows.matches("the town guide shows \\d+ [a-z]+, \\d+ [a-z]+, \\d+ [a-z]+"), shows);
    }
}
