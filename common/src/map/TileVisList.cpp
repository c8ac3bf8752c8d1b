/*
 * Looks each tile up in the cache and lists a rectangle to draw if its square is in view. Where
 * the tile is missing, a coarser one already in memory covers the square. The result is false only
 * where a square in view gets nothing to draw.
 */
#include "common/src/map/TileVisList.h"

#include "common/src/tiles/Raster.h"

namespace Orvik {

namespace {

constexpr int MAX_COARSER_LEVELS = 2;

} // namespace

bool TileVisList::addTile(int x, int y, int zoom, bool isInView, uint8_t alpha)
{
    const auto cache = cache_.lock();
    if (!cache)
        return !isInView;
    if (auto tile = cache->get({x, y, zoom, layer_})) {
        tile->setLayerAlpha(alpha);
        if (isInView)
            addRect(std::move(tile), x, y, zoom);
        return true;
    }
    return !isInView || addTilesFromPrevZooms(x, y, zoom, alpha);
}

bool TileVisList::addTilesFromPrevZooms(int x, int y, int zoom, uint8_t alpha)
{
    const auto cache = cache_.lock();
    if (cache && !addCoarserInMemory(*cache, x, y, zoom, alpha)) {
        // Next time the memory may have it: a coarser tile on the disk serves as well as one in memory.
        cache->requestCoarserFromDisk({x, y, zoom, layer_}, MAX_COARSER_LEVELS);
        return false;
    }
    return cache != nullptr;
}

bool TileVisList::addCoarserInMemory(TileVisCache& cache, int x, int y, int zoom, uint8_t alpha)
{
    // Each level halves the index, so x 13 becomes 6, then 3. The bound by `zoom` stops the search
    // at zoom 0.
    for (int levels = 1; levels <= std::min(MAX_COARSER_LEVELS, zoom); ++levels) {
        const TileID coarser{x >> levels, y >> levels, zoom - levels, layer_};
        // Asking `contains` first avoids a lookup, and so a load, of coarser tiles that are not
        // there.
        if (!cache.contains(coarser))
            continue;
        auto tile = cache.get(coarser);
        if (!tile)
            return false;
        tile->setLayerAlpha(alpha);
        addRect(std::move(tile), x, y, zoom);
        return true;
    }
    return false;
}

void TileVisList::addRect(vboost::shared_ptr<Tile> tile, int x, int y, int zoom)
{
    // The corners are those of the wanted square, even when the tile is a coarser one.
    rects.push_back({.tile = vboost::static_pointer_cast<Raster>(std::move(tile)),
                     .topLeft = Positionable::getPosition(x, y, zoom),
                     .bottomRight = Positionable::getPosition(x + 1, y + 1, zoom)});
}

} // namespace Orvik
