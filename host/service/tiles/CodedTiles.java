package service.tiles;

import java.awt.image.BufferedImage;
import java.util.Arrays;
import service.MapLayer;
import service.town.Point;
import service.town.Tile;

/**
 * Tiles of one flat colour that says which tile it is, so that a test can tell from any pixel on the screen what lies
 * there. Red and green are the low bytes of x and y; blue holds the zoom and the edition. JPEG only comes close.
 *
 * @param edition from 0 to 7; serving another one changes every tile
 */
public record CodedTiles(int edition) implements TileContent {
    private static final int EDITION_BITS = 3;

    public CodedTiles() {
        this(0);
    }

    /** As 0xRRGGBB. */
    public int colourOf(Tile tile) {
        return (tile.x() & 0xFF) << 16 | (tile.y() & 0xFF) << 8 | tile.zoom() << EDITION_BITS | edition;
    }

    public static int zoomOf(int rgb) {
        return (rgb & 0xFF) >> EDITION_BITS;
    }

    /** The tile of a colour. The bits that the colour lacks are those of the nearest such tile to a world position. */
    public static Tile tileOf(int rgb, int worldX, int worldY) {
        int zoom = zoomOf(rgb);
        Tile near = Tile.containing(Point.ofWorld(worldX, worldY), zoom);
        return new Tile(near.x() + (byte) ((rgb >> 16) - near.x()), near.y() + (byte) ((rgb >> 8) - near.y()), zoom);
    }

    @Override
    public BufferedImage picture(Tile tile, MapLayer layer, int sizePx) {
        int[] row = new int[sizePx];
        Arrays.fill(row, colourOf(tile));
        BufferedImage picture = new BufferedImage(sizePx, sizePx, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < sizePx; y++)
            picture.getRaster().setDataElements(0, y, sizePx, 1, row);
        return picture;
    }
}
