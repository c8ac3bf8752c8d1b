package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.time.Instant;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.function.Consumer;
import java.util.function.Predicate;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import phone.Storage;
import service.Fault;
import service.MapLayer;
import service.tiles.TileEndpoint;
import service.tiles.TileQuery;
import service.town.Point;
import service.town.Tile;
import vorlat.vorlatorvik.OrvikSettings;

/** Which tiles are asked for, and how they look. */
final class LayersScenario extends CodedMapScenario {
    private static final int WHITE = 0xFFFFFF;
    private static final int BLACK = 0;

    @Test
    void aMissingTileIsCoveredByItsPartOfAnAncestorUpToTwoZoomsAway() {
        service.endpoint(TileEndpoint.class).setContent((tile, layer, sizePx) -> grandchildrenOf(tile, sizePx));
        openMap();
        jumpTo(Point.CENTRE, 12);
        service.script(TileEndpoint.PATH, Fault.stall());

        for (int zoom : new int[] {13, 14}) {
            jumpTo(Point.CENTRE, zoom);
            assertShowsTilesOf(14);
        }
        // Away from what was loaded at zoom 15 when the map opened.
        jumpTo(new Point(Tile.sideMetres(15) * 8, 0), 15);
        assertShows(15, tile -> WHITE);
    }

    @Test
    void densityLanguageAndLayerChangeWhatIsAskedFor() throws IOException {
        openMap();
        assertChangeAsksFor(settings -> settings.hd = true, query -> query.scale() == 200);
        assertShowsTilesOf(15);
        assertChangeAsksFor(settings -> settings.language = "tr-TR", query -> query.language().equals("tr-TR"));
        assertChangeAsksFor(settings
                -> settings.rasterMode = OrvikSettings.RASTER_HYBRID,
                query -> query.layer() == MapLayer.HYBRID);
        assertEquals(List.of("en-GB/100", "en-GB/200", "tr-TR/200"), cacheFolders());
        assertShowsTilesOf(15);
    }

    @Test
    void nightInvertsTheDrawnMapButNotPhotographsEvenOnAFirstRun() {
        serveWhiteTiles();
        startApplication();
        change(settings -> settings.nightMode = OrvikSettings.NIGHT_ALWAYS);
        openMap();
        assertShows(15, tile -> BLACK);

        change(settings -> settings.nightMode = OrvikSettings.NIGHT_NEVER);
        assertShows(15, tile -> WHITE);
        change(settings -> settings.nightMode = OrvikSettings.NIGHT_ALWAYS);
        assertShows(15, tile -> BLACK);
        change(settings -> settings.rasterMode = OrvikSettings.RASTER_SATELLITE);
        assertShows(15, tile -> WHITE);
    }

    @Test
    void automaticNightFollowsTheSunButDoesNotFlicker() {
        serveWhiteTiles();
        Clock.set(TimeUnit.SECONDS.toNanos(Instant.parse("2030-06-21T22:00:00Z").getEpochSecond()));
        Clock.stop();
        openMap();
        change(settings -> settings.nightMode = OrvikSettings.NIGHT_AUTOMATIC);
        assertShows(15, tile -> BLACK);

        Phone.advance(Duration.ofSeconds(6));
        jumpTo(Point.ofLatLon(35, 140), 15);
        assertShows(15, tile -> BLACK);
        Phone.advance(Duration.ofSeconds(10));
        Phone.settle();
        assertShows(15, tile -> WHITE);
    }

    private void change(Consumer<OrvikSettings> change) {
        OrvikSettings.change(change);
        Phone.settle();
    }

    private void assertChangeAsksFor(Consumer<OrvikSettings> change, Predicate<TileQuery> expected) {
        service.forgetRequests();
        change(change);
        List<TileQuery> queries = requestedTiles();
        assertFalse(queries.isEmpty());
        assertTrue(queries.stream().allMatch(expected), queries::toString);
    }

    private void serveWhiteTiles() {
        service.endpoint(TileEndpoint.class).setContent((tile, layer, sizePx) -> {
            BufferedImage picture = new BufferedImage(sizePx, sizePx, BufferedImage.TYPE_INT_RGB);
            picture.createGraphics().fillRect(0, 0, sizePx, sizePx);
            return picture;
        });
    }

    /** Sixteen squares, each in the colour of the tile that covers it two zooms further in. */
    private static BufferedImage grandchildrenOf(Tile tile, int sizePx) {
        BufferedImage picture = new BufferedImage(sizePx, sizePx, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < sizePx; y++) {
            for (int x = 0; x < sizePx; x++) {
                Tile part = new Tile(4 * tile.x() + 4 * x / sizePx, 4 * tile.y() + 4 * y / sizePx, tile.zoom() + 2);
                picture.setRGB(x, y, CODED.colourOf(part));
            }
        }
        return picture;
    }

    private static List<String> cacheFolders() throws IOException {
        Path root = Storage.folderOf(Storage.Root.DATA).resolve("cache");
        try (Stream<Path> paths = Files.walk(root, 2)) {
            return paths.map(root::relativize)
                    .filter(path -> path.getNameCount() == 2)
                    .map(Path::toString)
                    .sorted()
                    .toList();
        }
    }
}
