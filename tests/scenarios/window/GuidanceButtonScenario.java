package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import vorlat.vorlatorvik.MapListener;

/** Guidance along the shown drive, which has to be on the map first. */
class GuidanceButtonScenario extends WindowScenario {
    /**
     * A map started anew holds no route, while the window still holds the drive that it showed: the engine brings the
     * stored routes back from its worker. Guidance is pressed as the map comes up, before they are back; the press
     * runs in the map's callback, and no answer from the worker can come before it ends.
     */
    @Test
    void guidancePressedBeforeTheDriveIsBackOnAMapStartedAnewWaitsForItAndGuidesOnceItShows() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Next route");
        Phone.settle();

        Throwable[] thrown = {null};
        String[] toldThen = {null};
        int[] pressed = {0};
        MapListener presser = new MapListener() {
            @Override
            public void onViewInited() {
                try {
                    press("Guidance");
                    toldThen[0] = lastTold();
                    pressed[0] = told.size();
                } catch (Throwable failure) {
                    thrown[0] = failure;
                }
            }
        };
        demo.map.addListener(presser);
        restartMap();
        demo.map.removeListener(presser);
        assertNull(thrown[0], "Guidance ended the window");
        assertEquals("the route is still on its way: press Guidance when it shows", toldThen[0]);

        Phone.await(
                "the routes back", () -> told.stream().skip(pressed[0]).anyMatch(line -> line.startsWith("route ")));
        assertTrue(lastTold().startsWith("route 2 of 3: "), lastTold());
        press("Guidance");
        assertTrue(lastTold().startsWith("in "), "advice on the first manoeuvre: " + lastTold());
        Phone.advance(Duration.ofSeconds(3));
        Phone.settle();
        press("Guidance");
        assertEquals("guidance ended", lastTold());
    }

    /**
     * The engine reads its stored routes once: the drive that the first map started anew brought back is on that map
     * only, and the next one asks for it again.
     */
    @Test
    void aDriveIsThereToGuideAlongAfterEachOfTwoMapsStartedAnew() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        for (int restart = 1; restart <= 2; ++restart) {
            int before = told.size();
            restartMap();
            Phone.await("the drive back on map " + restart,
                    () -> told.stream().skip(before).anyMatch(line -> line.startsWith("route ")));
        }
        press("Guidance");
        assertTrue(lastTold().startsWith("in "), "advice on the first manoeuvre: " + lastTold());
    }

    /** The engine guides along the first of the routes that it found on the way, whichever had been shown. */
    @Test
    void guidanceAfterANewRouteFoundOnTheWayGuidesAlongIt() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        press("Wrong turn");
        Phone.settle();
        press("Next route");
        assertTrue(lastTold().startsWith("route 2 of 3: "), lastTold());
        Phone.advance(Duration.ofSeconds(16));
        Phone.await("the new route", () -> hasTold("rerouted"));
        String rerouted = told.stream().filter(line -> line.startsWith("rerouted: ")).findFirst().orElseThrow();

        press("Guidance");
        assertEquals("guidance ended", lastTold());
        press("Guidance");
        assertEquals("guidance along " + rerouted.substring("rerouted: ".length()), told.get(told.size() - 2));
    }

    /** Whatever takes the guided drive away says that guidance ended, before it says what comes next. */
    @Test
    void noRouteDriveAndTransitEachSayThatGuidanceEnded() {
        open();
        for (String label : List.of("No route", "Drive", "Transit")) {
            press("Drive");
            Phone.await("the routes", () -> features.route.found().isPresent());
            press("Guidance");
            assertTrue(features.route.isGuiding(), label);
            List<String> said = toldBy(label);
            assertEquals("guidance ended", said.get(0), label + ": " + said);
            assertFalse(features.route.isGuiding(), label);
            Phone.settle();
        }
    }
}
