/*
 * Carries a drawn bitmap until its texture is made, then paints that texture over the tile's
 * square. The resource takes the bitmap out of the tile when it first creates the texture, so the
 * pixels do not stay in memory, and a tile whose texture is lost has to be drawn again by the
 * overlays.
 */
#include "common/src/map/overlay/SurfaceTile.h"

#include "common/src/map/Camera.h"
#include "common/src/map/render/Renderer.h"
#include "common/src/render/Texture.h"

#include <utility>

namespace Overlay {

class SurfaceTile::SurfaceTileResouce final : public Render::SingleTextureResource {
public:
    explicit SurfaceTileResouce(const SurfaceTile& tile) : tile_(tile) {}

private:
    Render::DeviceTexture createTexture(Render::API::GraphicsDevice& device) override
    {
        const Context::SharedPtr context = std::exchange(tile_.context_, nullptr);
        if (!context || !context->getData())
            return {};
        const Vertex2i size = context->getSize();
        return Render::DeviceTexture::exact(device, size.x, size.y, Render::API::TextureFormat::RGBA,
                                            context->getData());
    }

    const SurfaceTile& tile_;
};

SurfaceTile::SurfaceTile(const TileID& id, Stamps stamps, Context::SharedPtr drawn)
    : ResourceDesc(vboost::make_shared<SurfaceTileFactory>())
    , id_(id)
    , stamps_(std::move(stamps))
    , context_(std::move(drawn))
{}

void SurfaceTile::paint(Renderer& renderer) const
{
    // Step 0 gives the tile's own corner and step 1 that of its diagonal neighbour: tile (5, 9)
    // spans from corner (5, 9) to corner (6, 10).
    const auto corner = [this](unsigned step) {
        return Positionable::getPosition(static_cast<int>(id_.x + step), static_cast<int>(id_.y + step),
                                         static_cast<int>(id_.zoom));
    };
    if (const auto* resource = getResource<SurfaceTileResouce>(renderer.getResourceManager()))
        resource->getTexture().drawQuad(
            renderer.getDevice(), Render::cornersAround(renderer.getCamera().getPosition(), corner(0), corner(1)));
}

} // namespace Overlay
