package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.awt.geom.Point2D;
import java.awt.image.BufferedImage;
import java.util.List;
import java.util.function.ToIntFunction;
import org.junit.jupiter.api.BeforeEach;
import scenarios.MapScenario;
import service.MapLayer;
import service.tiles.CodedTiles;
import service.tiles.TileEndpoint;
import service.tiles.TileQuery;
import service.town.Tile;
import vorlat.vorlatorvik.WorldPoint;

/** A map whose tiles say by their colour which they are, so that every pixel can be checked against the camera. */
abstract class CodedMapScenario extends MapScenario {
    static final CodedTiles CODED = new CodedTiles();

    private static final int SAMPLE_SPACING_PX = 23;

    /** Nearer than this to a change of colour, filtering may mix the two. */
    private static final int EDGE_PX = 4;

    @BeforeEach
    final void serveCodedTiles() {
        service.endpoint(TileEndpoint.class).setContent(CODED);
    }

    /** Jams would cover the tiles. */
    @Override
    protected final void startApplication() {
        super.startApplication();
        map.setJamsVisible(false);
    }

    /** The raster tiles that the service was asked for. */
    final List<TileQuery> requestedTiles() {
        return service.requests(TileEndpoint.PATH)
                .stream()
                .flatMap(request -> TileEndpoint.tilesOf(request).stream())
                .filter(query -> query.layer() != MapLayer.METADATA)
                .toList();
    }

    final void assertShowsTilesOf(int zoom) {
        assertShows(zoom, CODED::colourOf);
    }

    /** Everywhere in the last frame, the ground has the colour of the tile of that zoom which it lies in. */
    final void assertShows(int zoom, ToIntFunction<Tile> colourOf) {
        BufferedImage picture = view.picture();
        int checked = 0;
        for (int y = 0; y < picture.getHeight(); y += SAMPLE_SPACING_PX) {
            for (int x = 0; x < picture.getWidth(); x += SAMPLE_SPACING_PX) {
                if (isNearEdge(x, y, zoom))
                    continue;
                assertEquals(colourOf.applyAsInt(tileAt(x, y, zoom)), picture.getRGB(x, y) & 0xFFFFFF,
                        "the colour at " + x + ", " + y);
                checked++;
            }
        }
        assertTrue(checked > 100, "only " + checked + " pixels were checked");
    }

    final void assertDrawnAt(double x, double y, WorldPoint point, double tolerancePx) {
        Point2D actual = map.toScreen(point);
        assertTrue(actual.distance(x, y) <= tolerancePx, "expected at " + x + ", " + y + " but is at " + actual);
    }

    final Tile tileAt(int x, int y, int zoom) {
        return Tile.containing(Demo.placeOf(map.toWorld(x, y)), zoom);
    }

    private boolean isNearEdge(int x, int y, int zoom) {
        return !tileAt(x - EDGE_PX, y - EDGE_PX, zoom).equals(tileAt(x + EDGE_PX, y + EDGE_PX, zoom))
                || !tileAt(x + EDGE_PX, y - EDGE_PX, zoom).equals(tileAt(x - EDGE_PX, y + EDGE_PX, zoom));
    }
}
