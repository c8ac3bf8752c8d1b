package scenarios.routing;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import desktop.features.RouteFeature;
import java.awt.Color;
import java.awt.geom.Point2D;
import java.awt.image.BufferedImage;
import java.time.Duration;
import java.util.Arrays;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.tiles.TileEndpoint;
import service.town.Polyline;
import vorlat.vorlatorvik.OrvikSettings;

/** A car route on a map that is plain white, so that whatever is blue is the line. */
class LineScenario extends RoutesFixture {
    private Polyline path;

    @BeforeEach
    void showARouteOnAWhiteMap() {
        service.endpoint(TileEndpoint.class).setContent((tile, layer, size) -> {
            BufferedImage white = new BufferedImage(size, size, BufferedImage.TYPE_INT_RGB);
            white.createGraphics().fillRect(0, 0, size, size);
            return white;
        });
        startRouting();
        build(byCar(1));
        path = new Polyline(routes.pointsOf(0).stream().map(RouteFeature::placeOf).toList());
        jumpTo(path.pointAt(path.length() / 2), ZOOM);
        assertEquals(0, lineArea());
        show(0);
    }

    @Test
    void theLineIsUnbrokenWhereverTheViewGoes() {
        assertLineFollowsThePath();
        for (double share : new double[] {0, 0.4, 1}) {
            jumpTo(path.pointAt(path.length() * share), 17);
            assertLineFollowsThePath();
        }
        jumpTo(path.start(), 12);
        assertLineFollowsThePath();
    }

    @Test
    void settingsAndCallsChangeTheLineAndThenTheMapRests() {
        double usual = lineArea();
        OrvikSettings.change(settings -> settings.thinRoute = true);
        assertEquals(0.5, lineArea() / usual, 0.1);
        int frames = view.frameCount();
        Phone.advance(Duration.ofSeconds(2));
        Phone.settle();
        assertEquals(frames, view.frameCount());

        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_ALWAYS);
        Phone.settle();
        assertLineFollowsThePath();
        // On black. The alpha counts twice: in the premultiplied bitmap, and when that is blended.
        assertEquals(191 * 191 / 255, new Color(pixelAt(WIDTH / 2, HEIGHT / 2)).getBlue(), 10);

        routes.doSetVisible(false);
        assertEquals(0, lineArea());
        routes.doSetVisible(true);
        assertTrue(lineArea() > 0);
        routes.doResetRoute();
        assertEquals(0, lineArea());
    }

    private void assertLineFollowsThePath() {
        BufferedImage picture = view.picture();
        int seen = 0;
        for (double offset = 30; offset < path.length() - 30; offset++) {
            Point2D.Float at = map.toScreen(Demo.worldOf(path.pointAt(offset)));
            if (at.x >= 0 && at.x < WIDTH && at.y >= 0 && at.y < HEIGHT) {
                assertTrue(isBlue(picture.getRGB((int) at.x, (int) at.y)), "a gap at " + at);
                seen++;
            }
        }
        assertTrue(seen > 50);
    }

    private long lineArea() {
        Phone.settle();
        return Arrays.stream(view.picture().getRGB(0, 0, WIDTH, HEIGHT, null, 0, WIDTH))
                .filter(LineScenario::isBlue)
                .count();
    }

    private static boolean isBlue(int rgb) {
        return new Color(rgb).getBlue() - new Color(rgb).getRed() > 50;
    }
}
