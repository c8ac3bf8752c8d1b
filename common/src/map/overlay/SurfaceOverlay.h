#pragma once

#include "common/src/math/Vertex.h"

#include <cstdint>

namespace Overlay {

class Context;

/// For tables of the tiles of one zoom.
struct TileIndexHash {
    std::size_t operator()(const Vertex2i& tile) const
    {
        return static_cast<std::size_t>(tile.y) + 131 * static_cast<std::size_t>(tile.x);
    }
};

/// The key of a tile in those tables.
inline Vertex2i tileAt(unsigned x, unsigned y)
{
    return {static_cast<int>(x), static_cast<int>(y)};
}

/// A layer that the engine draws itself, tile by tile, into bitmaps laid on the map.
/// `drawTile` runs on the worker thread while the main thread goes on calling the rest.
class SurfaceOverlay {
public:
    static constexpr std::int64_t NOTHING_TO_DRAW = -1;

    virtual ~SurfaceOverlay() = default;

    virtual void update(int /*ms*/) {}

    /// Drops what can be rebuilt.
    virtual void onMemoryWarning() {}

    /// A stamp that changes whenever the tile's content does, or `NOTHING_TO_DRAW`.
    [[nodiscard]] virtual std::int64_t getTileLastUpdate(unsigned x, unsigned y, unsigned zoom) const = 0;

    /// Maps the tile's square onto the given pixels. False when nothing was drawn; a tile that has a stamp all the same
    /// is then asked for again on every update.
    virtual bool drawTile(unsigned x, unsigned y, unsigned zoom, const Vertex2f& topLeft, const Vertex2f& bottomRight,
                          Context& context) const = 0;
};

} // namespace Overlay
