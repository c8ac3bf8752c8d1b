package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import phone.Phone;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.WorldPoint;

/** The ground stays under the fingers. */
final class GesturesScenario extends CodedMapScenario {
    @Test
    void aDragMovesThePictureWithTheFingerInAFlatAndInATiltedView() {
        openMap();
        for (boolean flat : new boolean[] {true, false}) {
            OrvikSettings.change(settings -> settings.camera2D = flat);
            Phone.settle();
            WorldPoint ground = map.toWorld(100, 200);
            fingers.drag(100, 200, 380, 450);
            Phone.settle();
            assertDrawnAt(380, 450, ground, 2);
            assertShowsTilesOf(15);
        }
        assertTrue(map.toWorld(0, 0).x() < map.toWorld(0, HEIGHT).x(), "the far side is wider");
    }

    @Test
    void aFlingGlidesOnAndStops() {
        openMap();
        WorldPoint ground = map.toWorld(100, 300);
        fingers.fling(100, 300, 300, 300);
        double atLift = map.toScreen(ground).x;
        Phone.settle();
        assertTrue(map.toScreen(ground).x > atLift + 100, "glided from " + atLift + " to " + map.toScreen(ground));
        assertEquals(300, map.toScreen(ground).y, 1);
        assertShowsTilesOf(15);
    }

    @Test
    void aDoubleTapZoomsInOnTheTappedGround() {
        openMap();
        WorldPoint ground = map.toWorld(400, 100);
        fingers.doubleTap(400, 100);
        Phone.settle();
        assertDrawnAt(400, 100, ground, 1.5);
        assertShowsTilesOf(16);
    }

    @Test
    void aPinchZoomsAboutTheGroundBetweenTheFingers() {
        openMap();
        WorldPoint ground = map.toWorld(120, 400);
        fingers.pinch(120, 400, 2);
        Phone.settle();
        assertEquals(16, map.getZoomCurrent(), 0.05);
        assertDrawnAt(120, 400, ground, 1.5);
        assertShowsTilesOf(16);
    }

    @Test
    void twoFingersTurnTheMap() {
        openMap();
        fingers.rotate(240, 320, 60);
        Phone.settle();
        assertEquals(300, map.getBearing(), 1);
        assertShowsTilesOf(15);
    }

    @Test
    void aDisabledMapTakesNoTouch() {
        openMap();
        WorldPoint start = MapModel.position();
        map.doSetEnabled(false);
        fingers.drag(100, 100, 300, 300);
        assertEquals(start, MapModel.position());

        map.doSetEnabled(true);
        fingers.drag(100, 100, 300, 300);
        assertNotEquals(start, MapModel.position());
    }
}
