#pragma once

#include "common/src/jams/JamsArrows.h"
#include "common/src/map/overlay/SurfaceOverlay.h"
#include "pal/vboost/unordered.h"

namespace Overlay {
class Context;
}

/// Jams cut into the surface tiles they touch, so that drawing a tile costs only what lies in it.
/// Its tracks' points are relative to its position.
class JamsData final : public Jams {
public:
    /// `centre` is the middle of the area asked for. Decoding fails without styles.
    JamsData(const Vertex2i& centre, int zoom, bool hd, vboost::shared_ptr<const JamsStyleTable> styles);

    /// Leaves out tracks that have no style. Fails for a reply that would need absurdly many tiles or arrows.
    bool initFromStream(IO::InputStream* stream) override;
    bool initFromMainThread() override { return true; }

    /// The zoom of the surface tiles that show the jams of `zoom`.
    [[nodiscard]] static int drawingZoomOf(int zoom);

    [[nodiscard]] bool hasTile(const Vertex2i& tile) const { return tiles_.count(tile) != 0; }
    void getAllTilesWithTracks(std::vector<Vertex2i>& out) const;

    /// Maps the tile's square onto the given pixels. False when the tile holds nothing.
    bool drawTile(const Vertex2i& tile, const Vertex2f& topLeft, const Vertex2f& bottomRight, Overlay::Context& context,
                  bool night) const;

private:
    class Builder;

    struct TrackStyles {
        const JamsStyle* day = nullptr;
        const JamsStyle* night = nullptr;
    };

    /// Consecutive points of a track, or consecutive arrows of it, that touch one tile. Both ends are included.
    struct Run {
        uint32_t track;
        uint32_t first;
        uint32_t last;
        bool isArrows;
    };

    /// In drawing order.
    using TileData = std::vector<Run>;

    int zoom_;
    bool hd_;
    float widthScale_ = 1;
    vboost::shared_ptr<const JamsStyleTable> styles_;
    /// By track; they point into `styles_`.
    std::vector<TrackStyles> trackStyles_;
    JamsArrows arrows_;
    vboost::unordered_map<Vertex2i, TileData, Overlay::TileIndexHash> tiles_;
};
