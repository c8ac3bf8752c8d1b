package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import vorlat.vorlatorvik.OrvikSettings;

/** The window's map settings, which the engine keeps between lives. */
class SettingsScenario extends WindowScenario {
    @Test
    void nightLeftOnStaysOnThroughTheLayersAndGoesOffAtOnePress() throws IOException, InterruptedException {
        runInAnotherProcess("turnNightOnAndClose");
        open();
        List<String> layers = new ArrayList<>();
        for (int i = 0; i < 3; i++) {
            press("Next layer");
            layers.add(lastTold());
        }
        String byDay = ", by day: it has no night colours";
        assertEquals(List.of("Satellite" + byDay, "Hybrid" + byDay, "Map"), layers);
        assertEquals(OrvikSettings.NIGHT_ALWAYS, OrvikSettings.load().nightMode);
        assertEquals(List.of("day"), toldBy("Night"));
        assertEquals(OrvikSettings.NIGHT_NEVER, OrvikSettings.load().nightMode);
    }

    void turnNightOnAndClose() {
        open();
        try {
            press("Night");
            assertEquals(OrvikSettings.NIGHT_ALWAYS, OrvikSettings.load().nightMode);
        } finally {
            close();
        }
    }
}
