/*
 * Picks the tile class by layer and, given a stream, decodes into it; an unknown layer and a
 * failed decoding both give an empty pointer.
 */
#include "common/src/tiles/DataFactory.h"

#include "common/src/tiles/MetaData.h"
#include "common/src/tiles/Raster.h"

vboost::shared_ptr<Tile> DataFactory::createForLayer(int layer)
{
    switch (layer) {
    case Orvik::TL_MAP:
    case Orvik::TL_SATELLITE:
    case Orvik::TL_PUBLIC_MAP:
        return vboost::make_shared<Raster>();
    case Orvik::TL_METADATA:
        return vboost::make_shared<MetaData>();
    default:
        return {};
    }
}

vboost::shared_ptr<Tile> DataFactory::createTile(IO::InputStream* stream, const Orvik::TileID& id)
{
    auto tile = createForLayer(id.layer);
    if (!tile)
        return {};
    // Set first, so the ID is already there while `initFromStream` runs.
    tile->setTileID(id);
    if (stream && !tile->initFromStream(stream))
        return {};
    return tile;
}
