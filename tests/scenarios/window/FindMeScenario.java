package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import desktop.features.RouteFeature;
import java.awt.geom.Point2D;
import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import vorlat.vorlatorvik.Position;

/** The map that finds the user and turns with them, until a route is fitted into the view. */
class FindMeScenario extends WindowScenario {
    /** Longer than a map that turns with the user waits before it flies back to them. */
    private static final Duration AFTER_THE_FIT = Duration.ofSeconds(5);
    private static final float NORTH_UP_DEGREES = 0.5F;

    @Test
    void aDriveFoundWhileTheMapTurnsWithTheUserIsShownWholeNorthUpAndStaysSo() {
        open();
        press("Find me");
        Phone.await("the user found", () -> hasTold("you are in the middle of the map"));
        Phone.settle();
        press("Find me");
        Phone.await("the map turning", () -> hasTold("the map turns with you"));
        Phone.advance(AFTER_THE_FIT);
        assertTrue(Math.abs(demo.map.getBearing()) > NORTH_UP_DEGREES, "the map turned: " + demo.map.getBearing());

        int before = told.size();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        Phone.advance(AFTER_THE_FIT);
        Phone.settle();
        assertEquals(
                List.of("the map no longer follows you: press Find me to go back to you", "the map no longer turns"),
                told.stream().skip(before).filter(line -> line.startsWith("the map no longer")).toList());
        assertTrue(Math.abs(demo.map.getBearing()) < NORTH_UP_DEGREES, "north up: " + demo.map.getBearing());
        List<Position> route = features.route.shownPoints();
        for (Position end : List.of(route.get(0), route.get(route.size() - 1))) {
            Point2D.Float screen = demo.map.toScreen(Demo.worldOf(RouteFeature.placeOf(end)));
            assertTrue(screen.x >= 0 && screen.x < demo.view.width() && screen.y >= 0 && screen.y < demo.view.height(),
                    "an end of the route in view, at " + screen);
        }
    }
}
