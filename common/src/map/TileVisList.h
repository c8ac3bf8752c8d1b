#pragma once

#include "common/src/math/Vertex.h"
#include "common/src/tiles/TileCache.h"

class Raster;

namespace Orvik {

/// A square of the world, and the tile that covers it: the square's own, or a coarser one of which only a part shows.
struct TileRect {
    vboost::shared_ptr<Raster> tile;
    Vertex2i topLeft;
    /// Wraps at the world's far edge.
    Vertex2i bottomRight;
};

/// What one frame draws of one raster layer.
class TileVisList {
public:
    TileVisList(TileLayer layer, vboost::weak_ptr<TileVisCache> cache) : layer_(layer), cache_(std::move(cache)) {}

    /// Looks a tile up, which also asks for it if it is missing. A tile in view is added, or else a substitute.
    /// False where the tile is in view and neither it nor a substitute could be added.
    bool addTile(int x, int y, int zoom, bool isInView, uint8_t alpha);

    /// Covers the square with a tile of one or two zooms less, if the memory has one. Where it has none, the disk
    /// alone is asked for one, which covers the square once it is in.
    bool addTilesFromPrevZooms(int x, int y, int zoom, uint8_t alpha);

    [[nodiscard]] TileLayer getLayer() const { return layer_; }

    /// In drawing order.
    std::vector<TileRect> rects;

private:
    bool addCoarserInMemory(TileVisCache& cache, int x, int y, int zoom, uint8_t alpha);
    void addRect(vboost::shared_ptr<Tile> tile, int x, int y, int zoom);

    TileLayer layer_;
    vboost::weak_ptr<TileVisCache> cache_;
};

} // namespace Orvik
