package service.offline;

import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.stream.Collectors;
import service.MapLayer;
import service.tiles.TileBlob;
import service.tiles.TileContent;
import service.tiles.TownTiles;
import service.town.Point;
import service.town.Tile;
import service.town.Town;
import service.town.paint.TilePainter;

/** The town's street map and metadata, with the same tiles as the tile endpoint serves. */
public final class TownPackage {
    public static final int MAP_ID = 1;
    public static final int MIN_ZOOM = 13;
    public static final int MAX_ZOOM = 15;

    /** Enough for a phone's screen to be filled anywhere in the town. */
    private static final int MARGIN_TILES = 5;

    private TownPackage() {}

    /** Draws every tile, which takes a few seconds. */
    static MapPackage create(int scale) {
        return over(new TownTiles(), scale);
    }

    /**
     * The town's area as a coast shows it: the western share of each zoom's columns is open sea, whose pictures are
     * one colour, and the rest is the town. Such a map compresses far better than the town does.
     */
    public static byte[] coastArchive(int scale, int seaPercent) {
        Map<Integer, int[]> columns = new TreeMap<>();
        for (Tile tile : tiles())
            columns.merge(tile.zoom(), new int[] {tile.x(), tile.x()},
                    (a, b) -> new int[] {Math.min(a[0], b[0]), Math.max(a[1], b[1])});
        TileContent town = new TownTiles();
        TileContent coast = (tile, layer, sizePx) -> {
            int[] span = columns.get(tile.zoom());
            boolean sea = (tile.x() - span[0]) * 100 < seaPercent * (span[1] - span[0] + 1);
            return sea ? TilePainter.openSea(sizePx) : town.picture(tile, layer, sizePx);
        };
        return over(coast, scale).archive();
    }

    private static MapPackage over(TileContent content, int scale) {
        Map<String, byte[]> files = new TreeMap<>();
        for (MapLayer layer : List.of(MapLayer.MAP, MapLayer.METADATA)) {
            tiles().parallelStream()
                    .map(tile
                            -> new CacheFile.Entry(tile,
                                    TileBlob.of(content.payload(tile, layer, scale), MapLayer.INITIAL_VERSION, scale)))
                    .collect(Collectors.groupingBy(entry -> CacheFile.pathOf(layer, entry.tile())))
                    .forEach((path, entries) -> files.put(path, CacheFile.of(entries)));
        }
        return new MapPackage(MAP_ID, MapLayer.INITIAL_VERSION, Town.NAME, files);
    }

    private static List<Tile> tiles() {
        Rectangle2D town = Town.get().limit().bounds();
        List<Tile> tiles = new ArrayList<>();
        for (int zoom = MIN_ZOOM; zoom <= MAX_ZOOM; zoom++) {
            Tile first = Tile.containing(new Point(town.getMinX(), town.getMinY()), zoom);
            Tile last = Tile.containing(new Point(town.getMaxX(), town.getMaxY()), zoom);
            for (int y = first.y() - MARGIN_TILES; y <= last.y() + MARGIN_TILES; y++) {
                for (int x = first.x() - MARGIN_TILES; x <= last.x() + MARGIN_TILES; x++)
                    tiles.add(new Tile(x, y, zoom));
            }
        }
        return tiles;
    }
}
