package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import org.junit.jupiter.api.Test;
import phone.Phone;
import vorlat.vorlatorvik.OrvikSettings;

/** A tilt that the user leaves on outlives the application. */
final class TiltScenario extends CodedMapScenario {
    /** How much wider the ground across the top of a tilted view is than across its bottom, at the least. */
    private static final double TILTED_GROUND_RATIO = 1.2;

    @Test
    void aMapLeftTiltedOpensTiltedAndOneChangeOfTheSettingMakesItFlat() throws IOException, InterruptedException {
        runInAnotherProcess("tiltAndClose");
        openMap();
        assertFalse(OrvikSettings.load().camera2D, "the tilt is kept in the settings");
        assertTrue(isTilted(), "the far side is wider");
        assertShowsTilesOf(15);

        OrvikSettings.change(settings -> settings.camera2D = true);
        Phone.settle();
        assertEquals(nearSideWidth(), farSideWidth(), 1, "a flat map");
        assertShowsTilesOf(15);
    }

    void tiltAndClose() {
        openMap();
        try {
            OrvikSettings.change(settings -> settings.camera2D = false);
            Phone.settle();
            assertTrue(isTilted(), "the far side is wider");
        } finally {
            view.close();
        }
    }

    private boolean isTilted() {
        return farSideWidth() > TILTED_GROUND_RATIO * nearSideWidth();
    }

    /** In world units, across the top of the view. */
    private int farSideWidth() {
        return map.toWorld(WIDTH, 0).x() - map.toWorld(0, 0).x();
    }

    private int nearSideWidth() {
        return map.toWorld(WIDTH, HEIGHT).x() - map.toWorld(0, HEIGHT).x();
    }
}
