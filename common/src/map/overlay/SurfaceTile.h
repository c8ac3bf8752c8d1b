#pragma once

#include "common/src/map/overlay/Context.h"
#include "common/src/render/ResourceDesc.h"

#include <cstdint>
#include <vector>

class Renderer;

namespace Overlay {

/// The surface overlays' picture of one tile. Its pixels live only on the GPU, so after a lost context it is blank.
class SurfaceTile final : public Render::ResourceDesc {
public:
    struct TileID {
        unsigned x = 0;
        unsigned y = 0;
        unsigned zoom = 0;

        bool operator==(const TileID&) const = default;

        struct Hash {
            std::size_t operator()(const TileID& id) const { return id.x + 31 * id.y + 961 * id.zoom; }
        };
    };

    struct Stamp {
        int overlayId;
        std::int64_t lastUpdate;

        bool operator==(const Stamp&) const = default;
    };

    /// In drawing order.
    using Stamps = std::vector<Stamp>;

    /// `drawn` is held until the upload; without it the tile is blank.
    SurfaceTile(const TileID& id, Stamps stamps, Context::SharedPtr drawn);

    [[nodiscard]] const TileID& getID() const { return id_; }

    /// What the picture shows.
    [[nodiscard]] const Stamps& getStamps() const { return stamps_; }

    void paint(Renderer& renderer) const;

private:
    class SurfaceTileResouce;
    using SurfaceTileFactory = Render::ResourceFactoryOf<SurfaceTile, SurfaceTileResouce>;

    TileID id_;
    Stamps stamps_;
    mutable Context::SharedPtr context_;
};

} // namespace Overlay
