#pragma once

#include "common/src/map/overlay/MyPosition.h"
#include "common/src/render/DeviceTexture.h"

class Renderer;

/// Draws the user's position. Drawing leaves the renderer's world at the position.
class MyPositionResource final : public Render::Resource {
public:
    explicit MyPositionResource(const MyPosition& position) : position_(position) {}

    /// A translucent disk with a soft ring, for a coarse fix, unless the map follows the course.
    void paintPrecisionZone(Renderer& renderer) const;

    /// The same whatever the fix, at a given opacity.
    void paintPrecisionZoneInternal(Renderer& renderer, std::uint8_t alpha) const;

    /// The direction picture, upright on the screen, while something turns the map.
    void paintMarker(Renderer& renderer);

private:
    void doCache(Render::API::GraphicsDevice& device) override;
    void doClear(Render::API::GraphicsDevice& device) override;

    void setWorldAtPosition(Renderer& renderer) const;

    const MyPosition& position_;
    Render::DeviceTexture zoneFill_;
    Render::DeviceTexture zoneRing_;
    Render::DeviceTexture marker_;
};

using MyPositionFactory = Render::ResourceFactoryOf<MyPosition, MyPositionResource>;
