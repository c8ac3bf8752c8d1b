#pragma once

#include <cstddef>
#include <cstdint>

namespace Startup {
struct LayerData;
}

namespace Orvik {

/// The layers of the map service. Values between the named ones are valid but have no meaning to the engine.
enum TileLayer : int32_t {
    TL_NONE = 0,
    TL_MAP = 1,
    TL_SATELLITE = 2,
    TL_PUBLIC_MAP = 3,
    TL_METADATA = 4,
    TL_JAMS = 8,
    TL_VECTOR = 13,
    TL_VECTOR_INDEX = 14,
};

constexpr int TILE_LAYER_COUNT = 15;

/// Tile scales, in percent: tiles for ordinary and for high-density screens.
constexpr int NORMAL_TILE_SCALE = 100;
constexpr int HD_TILE_SCALE = 200;

/// One square of one layer. Zoom z has 2^(z+1) tiles a side.
struct TileID {
    int32_t x = 0;
    int32_t y = 0;
    int32_t zoom = 0;
    int32_t layer = TL_NONE;

    /// The layer's current version and its name in requests.
    [[nodiscard]] Startup::LayerData getLayerData() const;

    bool operator==(const TileID&) const = default;
};

struct TileIDHash {
    size_t operator()(const TileID& id) const noexcept
    {
        const auto bits = [](int32_t value) { return static_cast<uint32_t>(value); };
        return 31U * (5U * (bits(id.x) + bits(id.y)) + 7U * bits(id.zoom) + 13U * bits(id.layer));
    }
};

} // namespace Orvik
