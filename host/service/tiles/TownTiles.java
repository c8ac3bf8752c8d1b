package service.tiles;

import java.awt.image.BufferedImage;
import service.MapLayer;
import service.town.Tile;
import service.town.paint.TilePainter;

/** The town and the world around it. */
public final class TownTiles implements TileContent {
    @Override
    public BufferedImage picture(Tile tile, MapLayer layer, int sizePx) {
        return TilePainter.paint(tile, TilePainter.Layer.valueOf(layer.name()), sizePx);
    }
}
