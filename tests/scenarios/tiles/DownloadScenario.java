package scenarios.tiles;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.geom.Point2D;
import java.awt.image.BufferedImage;
import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import scenarios.MapScenario;
import service.Fault;
import service.MapLayer;
import service.Stall;
import service.StartupEndpoint;
import service.tiles.CodedTiles;
import service.tiles.TileEndpoint;
import service.tiles.TileQuery;
import service.town.Point;
import service.town.Tile;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.WorldPoint;

/** What the user sees while the tile server is slow, failing or has new data. */
class DownloadScenario extends MapScenario {
    private static final CodedTiles FIRST_EDITION = new CodedTiles(0);
    private static final CodedTiles SECOND_EDITION = new CodedTiles(1);
    private static final Tile MIDDLE = Tile.containing(Point.CENTRE, (int) ZOOM);

    private TileEndpoint tiles;

    @BeforeEach
    void serveCodedTiles() {
        Clock.stop();
        tiles = service.endpoint(TileEndpoint.class);
        tiles.setContent(FIRST_EDITION);
    }

    @Test
    void noTileIsAskedForBeforeTheStartUpReplyAndThenThreeRequestsAtATime() {
        Stall startup = service.script(StartupEndpoint.PATH, Fault.stall());
        Stall downloads = service.script(TileEndpoint.PATH, Fault.stall());
        openByDay();
        assertEquals(0, downloads.waiting());
        startup.release();
        Phone.await("the first downloads", () -> downloads.waiting() > 0);
        Phone.settle();
        assertEquals(3, downloads.waiting());
        downloads.release();
        awaitFullView(FIRST_EDITION);
    }

    @Test
    void aTileShowsWhileTheRestOfItsReplyIsHeldBack() {
        openByDay();
        // The first downloads wait until every tile of the new layer has come from the disk and waits for one, so that
        // the next ones are packed from the whole queue, nearest first, however fast the disk was.
        Stall first = service.script(TileEndpoint.PATH, Fault.stall());
        // On another layer the metadata is there already, so the requests hold only pictures. The new layer has
        // another edition, so that the old picture, which stays until each new tile is in, is told apart from it.
        tiles.setContent(SECOND_EDITION);
        OrvikSettings.change(settings -> settings.rasterMode = OrvikSettings.RASTER_HYBRID);
        service.forgetRequests();
        Phone.settle();
        service.clearFaults(TileEndpoint.PATH);
        service.script(TileEndpoint.PATH, (request, endpoint) -> {
            List<TileQuery> asked = TileEndpoint.tilesOf(request);
            int firstBlobEnd = 4 + 10 * asked.size() + tiles.blobOf(asked.get(0)).length;
            return Fault.stallAfter(firstBlobEnd).apply(request, endpoint);
        });
        first.release();
        Phone.settle();
        // A request may also ask for tiles around the view, which no pixel shows.
        List<Tile> unfinished = service.requests(TileEndpoint.PATH)
                                        .stream()
                                        .map(TileEndpoint::tilesOf)
                                        .map(asked -> asked.stream().map(TileQuery::tile).toList())
                                        .filter(asked -> isOnScreen(asked.get(0)))
                                        .map(asked -> asked.stream().filter(this::isOnScreen).toList())
                                        .filter(shown -> shown.size() > 1)
                                        .findFirst()
                                        .orElseThrow();
        assertTrue(shows(unfinished.get(0), SECOND_EDITION));
        assertFalse(shows(unfinished.get(1), SECOND_EDITION));
        assertTrue(shows(unfinished.get(1), FIRST_EDITION), "the old layer stands in");
    }

    @Test
    void retriesFillTheMapAfterCutAndMalformedReplies() {
        for (Fault fault : List.of(Fault.cutBody(30), Fault.garbage(), Fault.status(503)))
            service.script(TileEndpoint.PATH, 1, fault);
        openByDay();
        awaitFullView(FIRST_EDITION);
    }

    @Test
    void aFailingTileIsAskedForFourTimesEveryThirtySecondsAndAMissingOneOnce() {
        Tile missing = new Tile(MIDDLE.x() ^ 1, MIDDLE.y(), MIDDLE.zoom());
        openByDay();
        jumpTo(Point.CENTRE, ZOOM - 1);
        tiles.setStatuses(query -> query.tile().equals(MIDDLE) ? 500 : query.tile().equals(missing) ? 404 : 200);
        service.forgetRequests();
        OrvikSettings.change(settings -> settings.rasterMode = OrvikSettings.RASTER_HYBRID);
        Phone.settle();
        jumpTo(Point.CENTRE, ZOOM);
        jumpTo(Point.CENTRE, ZOOM);
        assertEquals(4, timesAskedFor(MIDDLE));
        int parent = FIRST_EDITION.colourOf(Tile.containing(Point.CENTRE, MIDDLE.zoom() - 1));
        assertEquals(parent, pixelOf(MIDDLE));
        assertEquals(parent, pixelOf(missing));

        tiles.setStatuses(query -> 200);
        Phone.advance(Duration.ofSeconds(30));
        jumpTo(Point.CENTRE, ZOOM);
        assertTrue(shows(MIDDLE, FIRST_EDITION));
        assertEquals(1, timesAskedFor(missing));
    }

    @Test
    void aNewVersionShowsTheOldPictureFirstAndDownloadsOnlyWhatChanged() {
        openByDay();
        reopenWithVersion(2);
        assertTrue(asked().stream().anyMatch(query -> query.tile().equals(MIDDLE) && !query.checksum().isEmpty()));
        reopenWithVersion(2);
        assertEquals(0, timesAskedFor(MIDDLE), "a confirmed tile is stored as current");

        tiles.setContent(SECOND_EDITION);
        Stall downloads = service.script(TileEndpoint.PATH, Fault.stall());
        reopenWithVersion(3);
        assertTrue(shows(MIDDLE, FIRST_EDITION));
        downloads.release();
        Clock.run();
        Phone.await("the new tile", () -> shows(MIDDLE, SECOND_EDITION));
    }

    private void openByDay() {
        startApplication();
        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_NEVER);
        openMap();
    }

    private void reopenWithVersion(int version) {
        view.stopJob();
        view.pause();
        service.endpoint(StartupEndpoint.class).setLayerVersion(MapLayer.MAP, version);
        view.resume();
        Phone.settle();
        service.forgetRequests();
        openMap();
    }

    /** The pictures asked for, in order. */
    private List<TileQuery> asked() {
        return service.requests(TileEndpoint.PATH)
                .stream()
                .flatMap(request -> TileEndpoint.tilesOf(request).stream())
                .filter(query -> query.layer() != MapLayer.METADATA)
                .toList();
    }

    private long timesAskedFor(Tile tile) {
        return asked().stream().filter(query -> query.tile().equals(tile)).count();
    }

    private int pixelOf(Tile tile) {
        Point2D.Float pixel = screenPointOf(tile);
        return pixelAt(pixel.x, pixel.y);
    }

    private boolean isOnScreen(Tile tile) {
        Point2D.Float pixel = screenPointOf(tile);
        BufferedImage picture = view.picture();
        return pixel.x >= 0 && pixel.y >= 0 && pixel.x < picture.getWidth() && pixel.y < picture.getHeight();
    }

    private Point2D.Float screenPointOf(Tile tile) {
        Point centre = new Point(tile.bounds().getCenterX(), tile.bounds().getCenterY());
        return map.toScreen(new WorldPoint(centre.worldX(), centre.worldY()));
    }

    private boolean shows(Tile tile, CodedTiles edition) {
        return pixelOf(tile) == edition.colourOf(tile);
    }

    private void awaitFullView(CodedTiles edition) {
        Clock.run();
        for (int x = -1; x <= 1; x++) {
            for (int y = -1; y <= 1; y++) {
                Tile tile = new Tile(MIDDLE.x() + x, MIDDLE.y() + y, MIDDLE.zoom());
                Phone.await(tile.toString(), () -> shows(tile, edition));
            }
        }
    }
}
