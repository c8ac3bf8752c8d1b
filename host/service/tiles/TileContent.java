package service.tiles;

import java.awt.image.BufferedImage;
import java.util.List;
import service.Images;
import service.MapLayer;
import service.town.Tile;

/** What the tiles show. Called on many threads at once. */
@FunctionalInterface
public interface TileContent {
    /** Black pictures, with metadata that offers these features and no others. */
    static TileContent offering(String... features) {
        return new TileContent() {
            @Override
            public BufferedImage picture(Tile tile, MapLayer layer, int sizePx) {
                return new BufferedImage(sizePx, sizePx, BufferedImage.TYPE_INT_RGB);
            }

            @Override
            public byte[] metadata(Tile tile) {
                return MetadataTiles.of(tile, List.of(features));
            }
        };
    }

    /** An opaque picture for one of the three raster layers. */
    BufferedImage picture(Tile tile, MapLayer layer, int sizePx);

    default byte[] metadata(Tile tile) {
        return MetadataTiles.of(tile, MetadataTiles.USUAL_FEATURES);
    }

    /** What follows the header in a tile's blob. */
    default byte[] payload(Tile tile, MapLayer layer, int scale) {
        if (layer == MapLayer.METADATA)
            return metadata(tile);
        BufferedImage picture = picture(tile, layer, Tile.SIZE_PX * scale / 100);
        return layer == MapLayer.SATELLITE ? Images.jpeg(picture) : Images.png(picture);
    }
}
