package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.time.Duration;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import phone.Radio;
import service.town.Point;
import service.town.Tile;
import vorlat.core.Events;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.WorldPoint;

/** The map keeps its picture while the tiles of the next one load, in every frame that Java reads back. */
final class StandInsScenario extends CodedMapScenario {
    private static final int DAY_BACKGROUND = 0xFFFFFF;
    private static final int NIGHT_BACKGROUND = 0x31302C;
    private static final double MOST_BLANK_SHARE = 0.05;
    private static final Duration LONGEST_REFILL = Duration.ofSeconds(5);
    /** Away from what is loaded when the map opens. */
    private static final Point AWAY = new Point(Tile.sideMetres((int) ZOOM) * 8, 0);

    private static final int SAMPLE_STEP_PX = 2;

    private record Change(String name, Runnable act) {}

    /** The world points at the top left and the bottom right of the view. */
    private record Corners(WorldPoint topLeft, WorldPoint bottomRight) {
        double worldX(double screenX) {
            return topLeft.x() + (bottomRight.x() - topLeft.x()) * screenX / WIDTH;
        }

        double worldY(double screenY) {
            return topLeft.y() + (bottomRight.y() - topLeft.y()) * screenY / HEIGHT;
        }

        double screenX(double worldX) {
            return (worldX - topLeft.x()) * WIDTH / (bottomRight.x() - topLeft.x());
        }

        double screenY(double worldY) {
            return (worldY - topLeft.y()) * HEIGHT / (bottomRight.y() - topLeft.y());
        }
    }

    /** Which pixels of the settled picture showed map, and where the view was. */
    private record Settled(boolean[] hadMap, Corners corners) {}

    private Corners corners() {
        return new Corners(map.toWorld(0, 0), map.toWorld(WIDTH, HEIGHT));
    }

    @Test
    void noFrameBlanksWhatHadMapWhileTheNextTilesComeFromTheDisk() {
        openMap();
        jumpTo(Point.CENTRE, ZOOM - 1);
        jumpTo(Point.CENTRE, ZOOM);
        change(settings -> settings.rasterMode = OrvikSettings.RASTER_SATELLITE);
        change(settings -> settings.rasterMode = OrvikSettings.RASTER_MAP);

        List<Change> changes = List.of(new Change("zoom out", map::doZoomOut), new Change("zoom in", map::doZoomIn),
                new Change("night",
                        () -> OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_ALWAYS)),
                new Change("next layer",
                        () -> OrvikSettings.change(settings -> settings.rasterMode = OrvikSettings.RASTER_SATELLITE)));
        for (Change change : changes) {
            // The memory lets go of every tile, so that the next ones come from the disk.
            Events.post(Events.MEMORY_WARNING);
            Phone.settle();
            Settled before = new Settled(mapPixelsOf(view.picture()), corners());
            double[] worst = {0};
            int framesBefore = view.frameCount();
            view.setFrameListener(() -> worst[0] = Math.max(worst[0], blankShareOf(view.picture(), corners(), before)));

            change.act().run();
            Phone.settle();
            view.setFrameListener(() -> {});
            assertTrue(view.frameCount() > framesBefore, change.name() + " drew no frame");
            assertTrue(worst[0] < MOST_BLANK_SHARE, change.name() + ": " + worst[0] + " of the map went blank");
        }
    }

    @Test
    void anAreaLeftBlankOfflineFillsUntouchedWhenTheNetworkReturns() {
        openMap();
        Radio.connect(Radio.Network.NONE);
        Phone.settle();
        jumpTo(AWAY, ZOOM);
        assertShows((int) ZOOM, tile -> DAY_BACKGROUND);

        Clock.stop();
        long returned = Clock.now();
        Radio.connect(Radio.Network.WIFI);
        Phone.settle();
        assertTrue(Duration.ofNanos(Clock.now() - returned).compareTo(LONGEST_REFILL) <= 0,
                "filled after " + Duration.ofNanos(Clock.now() - returned));
        assertShowsTilesOf((int) ZOOM);
    }

    @Test
    void offlineACoarserTileOnTheDiskCoversWhatNoTileOfTheZoomDoes() {
        openMap();
        jumpTo(AWAY, ZOOM);
        Events.post(Events.MEMORY_WARNING);
        Radio.connect(Radio.Network.NONE);
        Phone.settle();

        // What the disk has of the town is one zoom coarser; nothing of the town is in memory or was drawn last.
        jumpTo(Point.CENTRE, ZOOM + 1);
        assertShowsTilesOf((int) ZOOM);
    }

    private static void change(Consumer<OrvikSettings> change) {
        OrvikSettings.change(change);
        Phone.settle();
    }

    private static boolean isBlank(int rgb) {
        return rgb == DAY_BACKGROUND || rgb == NIGHT_BACKGROUND;
    }

    private static boolean[] mapPixelsOf(BufferedImage picture) {
        int[] pixels = picture.getRGB(0, 0, picture.getWidth(), picture.getHeight(), null, 0, picture.getWidth());
        boolean[] map = new boolean[pixels.length];
        for (int i = 0; i < pixels.length; i++)
            map[i] = !isBlank(pixels[i] & 0xFFFFFF);
        return map;
    }

    /**
     * Of the pixels whose place showed map in the settled picture, the share that shows none. A place that the settled
     * view did not show is new ground, which may stay blank until its tile is in.
     */
    private static double blankShareOf(BufferedImage picture, Corners now, Settled before) {
        int mapPixels = 0;
        int blank = 0;
        for (int y = 0; y < HEIGHT; y += SAMPLE_STEP_PX) {
            for (int x = 0; x < WIDTH; x += SAMPLE_STEP_PX) {
                int beforeX = (int) Math.floor(before.corners().screenX(now.worldX(x + 0.5)));
                int beforeY = (int) Math.floor(before.corners().screenY(now.worldY(y + 0.5)));
                if (beforeX < 0 || beforeY < 0 || beforeX >= WIDTH || beforeY >= HEIGHT
                        || !before.hadMap()[beforeY * WIDTH + beforeX])
                    continue;
                mapPixels++;
                if (isBlank(picture.getRGB(x, y) & 0xFFFFFF))
                    blank++;
            }
        }
        return mapPixels == 0 ? 0 : (double) blank / mapPixels;
    }
}
