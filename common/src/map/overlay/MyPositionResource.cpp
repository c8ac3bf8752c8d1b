/*
 * Paints the accuracy disk with its ring, and the direction picture, around the last fix. The two
 * zone textures are one-row alpha ramps made when the resource is cached; the marker texture is
 * made later, by the first `paintMarker` that has a usable fix and a picture. Both paints move the
 * renderer's world to the fix before they draw, so their vertices are world-unit offsets from it.
 */
#include "common/src/map/overlay/MyPositionResource.h"

#include "common/src/map/Camera.h"
#include "common/src/map/render/Renderer.h"
#include "common/src/math/Math.h"

#include <array>
#include <cmath>

namespace {

using Maps::CameraRotationState;
using Render::DeviceTexture;
using Render::API::PrimitiveType;

constexpr Math::Color ZONE_FILL_COLOR{187, 159, 130};
constexpr Math::Color ZONE_RING_COLOR{150, 131, 115};

/// The disk shows the first texel; the ring runs from the edge of that one to the last.
constexpr std::array<std::uint8_t, 8> ZONE_ALPHAS = {63, 0, 255, 255, 255, 255, 255, 0};
constexpr float RING_INNER_U = 1.0F / ZONE_ALPHAS.size();
constexpr std::uint8_t FULL_ALPHA = 255;
// Full alpha comes out just below one: 255 / 256 is about 0.996.
constexpr float OPACITY_PER_ALPHA = 1.0F / 256;

constexpr float RING_WIDTH_PIXELS = 150.0F / 64;
constexpr float RING_FRINGE_SHARE = 0.2F;
constexpr std::size_t CIRCLE_SEGMENTS = 64;

DeviceTexture createZoneTexture(Render::API::GraphicsDevice& device, Math::Color color)
{
    std::array<Math::Color, ZONE_ALPHAS.size()> texels;
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = {color.r, color.g, color.b, ZONE_ALPHAS[i]};
    return DeviceTexture::exact(device, texels.size(), 1, Render::API::TextureFormat::RGBA, texels.data());
}

float worldUnitsPerPixel(const Camera& camera)
{
    // A tile's width in world units divided by its width in pixels. For the same tile size, one
    // zoom more halves the result.
    return std::exp2(static_cast<float>(Positionable::getWorldShift(0)) - camera.getZoom()) /
           camera.getTileSizePixels();
}

} // namespace

void MyPositionResource::doCache(Render::API::GraphicsDevice& device)
{
    zoneFill_ = createZoneTexture(device, ZONE_FILL_COLOR);
    zoneRing_ = createZoneTexture(device, ZONE_RING_COLOR);
}

void MyPositionResource::doClear(Render::API::GraphicsDevice& /*device*/)
{
    zoneFill_.release();
    zoneRing_.release();
    marker_.release();
}

void MyPositionResource::paintPrecisionZone(Renderer& renderer) const
{
    const Location::Location& fix = position_.getLocation();
    if (fix.isUsable() && fix.precision != Location::LocationPrecision::FINE &&
        position_.getRotateMode() != CameraRotationState::BY_COURSE)
        paintPrecisionZoneInternal(renderer, FULL_ALPHA);
}

void MyPositionResource::paintPrecisionZoneInternal(Renderer& renderer, std::uint8_t alpha) const
{
    const float opacity = static_cast<float>(alpha) * OPACITY_PER_ALPHA;
    const auto radius = static_cast<float>(static_cast<std::uint32_t>(position_.getLocation().worldAccuracy));
    const float ringWidth = RING_WIDTH_PIXELS * worldUnitsPerPixel(renderer.getCamera());
    const float fringe = ringWidth * RING_FRINGE_SHARE;
    std::array<DeviceTexture::TexturedVertex, 1 + (CIRCLE_SEGMENTS + 1)> disk{};
    std::array<DeviceTexture::TexturedVertex, 2 * (CIRCLE_SEGMENTS + 1)> ring{};
    for (std::size_t i = 0; i <= CIRCLE_SEGMENTS; ++i) {
        // The remainder sends the last point, i = 64, back to angle 0, so it equals the first
        // exactly and rounding leaves no gap where the circle closes.
        const float angle = static_cast<float>(i % CIRCLE_SEGMENTS) * 2 * Math::PI / CIRCLE_SEGMENTS;
        const Vertex2f outward(std::cos(angle), std::sin(angle));
        disk[1 + i].position = outward * radius;
        // The ring is about 2.34 pixels wide and the fringe adds 0.47 on either side, so the strip
        // spans about 3.28 pixels while U runs from 0.125 to 1.
        ring[2 * i] = {outward * (radius - fringe), {RING_INNER_U, 0}};
        ring[2 * i + 1] = {outward * (radius + ringWidth + fringe), {1, 0}};
    }

    setWorldAtPosition(renderer);
    Render::API::GraphicsDevice& device = renderer.getDevice();
    Render::API::DepthStencilState depth = device.getDepthStencilState();
    // The translucent zone leaves no depth behind, so it cannot hide what is drawn after it.
    depth.depthWrite = false;
    device.setDepthStencilState(depth);
    zoneFill_.draw(device, PrimitiveType::TRIANGLE_FAN, disk, opacity);
    zoneRing_.draw(device, PrimitiveType::TRIANGLE_STRIP, ring, opacity);
    depth.depthWrite = true;
    device.setDepthStencilState(depth);
}

void MyPositionResource::paintMarker(Renderer& renderer)
{
    if (!position_.getLocation().isUsable())
        return;
    // Made before the mode is checked, so the texture is ready when the map starts to turn.
    if (!marker_ && position_.getDirectionImage())
        marker_ = DeviceTexture::padded(renderer.getDevice(), *position_.getDirectionImage(), {});
    if (position_.getRotateMode() == CameraRotationState::NONE)
        return;

    const Camera& camera = renderer.getCamera();
    // The size is read anew for each paint, so a changed size applies even to a marker made
    // earlier. A width of 64 reaches 32 pixels to each side.
    const Vertex2f half = Math::toFloat(position_.getDirectionImageSize()) * (worldUnitsPerPixel(camera) / 2);
    setWorldAtPosition(renderer);
    marker_.drawQuad(renderer.getDevice(), Render::rotated(Render::cornersOf(-half, half), camera.getAzimuth()));
}

void MyPositionResource::setWorldAtPosition(Renderer& renderer) const
{
    const Location::Location& fix = position_.getLocation();
    // The subtraction is done in integers, which keeps single units that a float would lose on
    // large world coordinates.
    renderer.setWorld(Vertex2i(fix.worldX, fix.worldY) - renderer.getCamera().getPosition());
}
