#pragma once

#include "common/src/render/api/GraphicsDevice.h"

#include <array>
#include <span>

class Image;

namespace Render {

/// The corners of a quad in triangle-strip order: top left, top right, bottom left, bottom right.
using QuadCorners = std::array<Vertex2f, 4>;

constexpr QuadCorners cornersOf(const Vertex2f& topLeft, const Vertex2f& bottomRight)
{
    return {{topLeft, {bottomRight.x, topLeft.y}, {topLeft.x, bottomRight.y}, bottomRight}};
}

/// Of a world rectangle, as offsets from `origin`. The far corner may have wrapped at the world's edge.
QuadCorners cornersAround(const Vertex2i& origin, const Vertex2i& topLeft, const Vertex2i& bottomRight);

/// Turned about the middle; clockwise where y grows downward.
QuadCorners rotated(QuadCorners corners, float degrees);

/// Pixels on the device, and the drawing of them under the "texture" program. An empty one draws nothing.
class DeviceTexture {
public:
    struct Sampling {
        API::TextureFilter filter = API::TextureFilter::LINEAR;
        API::TextureWrap wrapS = API::TextureWrap::CLAMP;
        API::TextureWrap wrapT = API::TextureWrap::CLAMP;
    };

    using TexturedVertex = API::PositionTexture<Vertex2f>;

    DeviceTexture() = default;

    /// A texture of exactly the picture's size, linear and clamped.
    static DeviceTexture exact(API::GraphicsDevice& device, unsigned width, unsigned height, API::TextureFormat format,
                               const void* pixels);

    /// A texture whose sides are powers of two, with the picture in its top-left corner. 8-bit pixels become alpha,
    /// and a palette is expanded. Empty for an image without pixels.
    static DeviceTexture padded(API::GraphicsDevice& device, const Image& image, const Sampling& sampling);

    explicit operator bool() const { return texture_ != nullptr; }
    [[nodiscard]] const vboost::shared_ptr<API::Texture2D>& get() const { return texture_; }
    [[nodiscard]] unsigned getWidth() const { return width_; }
    [[nodiscard]] unsigned getHeight() const { return height_; }

    /// The texture coordinates of the picture's bottom-right corner.
    [[nodiscard]] const Vertex2f& getExtent() const { return extent_; }

    /// Frees the device object and becomes empty.
    void release();

    /// Draws the whole picture, or the part between the given texture coordinates.
    void drawQuad(API::GraphicsDevice& device, const QuadCorners& corners) const;
    void drawQuad(API::GraphicsDevice& device, const QuadCorners& corners, const QuadCorners& texCoords) const;

    void draw(API::GraphicsDevice& device, API::PrimitiveType type, std::span<const TexturedVertex> vertices,
              float opacity = 1) const;

private:
    vboost::shared_ptr<API::Texture2D> texture_;
    unsigned width_ = 0;
    unsigned height_ = 0;
    Vertex2f extent_;
};

} // namespace Render
