/*
 * Makes device textures from images or raw pixels and draws them as textured primitives. A padded
 * texture has sides that are powers of two, and its extent records the part that the image fills,
 * so that a quad drawn without texture coordinates shows that part alone. The helpers at the top
 * place and turn the quad's corners. Both forms of drawQuad() end in draw(), which does nothing
 * when there is no texture.
 */
#include "common/src/render/DeviceTexture.h"

#include "common/src/math/Math.h"
#include "common/src/math/Quat.h"
#include "common/src/render/Image.h"

#include <bit>
#include <optional>

namespace Render {

namespace {

std::optional<API::TextureFormat> formatOf(const Image& image)
{
    switch (image.getBitsPerPixel()) {
    case 8:
        return API::TextureFormat::ALPHA;
    case 24:
        return API::TextureFormat::RGB;
    case 32:
        return API::TextureFormat::RGBA;
    // Any other depth has no format, and padded() answers it with an empty texture.
    default:
        return std::nullopt;
    }
}

} // namespace

QuadCorners cornersAround(const Vertex2i& origin, const Vertex2i& topLeft, const Vertex2i& bottomRight)
{
    // Summed in integers, so that neighbouring tiles round their shared edge alike.
    const Vertex2i offset = topLeft - origin;
    const Vertex2i size = bottomRight - topLeft;
    // Widened because the sum may not fit where its parts do: an offset of 2000000000 and a size
    // of 500000000 give 2500000000, more than a 32-bit int holds.
    const Vertex<2, std::int64_t> farCorner(std::int64_t{offset.x} + size.x, std::int64_t{offset.y} + size.y);
    return cornersOf(Math::toFloat(offset), Math::toFloat(farCorner));
}

QuadCorners rotated(QuadCorners corners, float degrees)
{
    // The first and last corners lie opposite each other, so half their sum is the centre. For (0,
    // 0) and (4, 2) that is (2, 1), and a turn by 180 degrees takes (4, 2) to (0, 0).
    const Vertex2f middle = (corners.front() + corners.back()) / 2;
    const Matrix rotation = Quat::fromAxisAngle({0, 0, 1}, degrees * Math::PI / 180).toMatrix();
    for (Vertex2f& corner : corners)
        corner = middle + rotation.transformVertex(Vertex3f(corner - middle, 0)).xy();
    return corners;
}

DeviceTexture DeviceTexture::exact(API::GraphicsDevice& device, unsigned width, unsigned height,
                                   API::TextureFormat format, const void* pixels)
{
    const Sampling sampling;
    DeviceTexture made;
    made.texture_ =
        device.createTexture2D(width, height, format, sampling.filter, sampling.wrapS, sampling.wrapT, pixels);
    made.width_ = width;
    made.height_ = height;
    made.extent_ = {1, 1};
    return made;
}

DeviceTexture DeviceTexture::padded(API::GraphicsDevice& device, const Image& image, const Sampling& sampling)
{
    // The expanded image goes through the same steps as any other; if the expansion fails, the
    // texture is empty.
    if (image.hasPalette()) {
        const Image::SharedPtr expanded = image.expandPalette();
        return expanded ? padded(device, *expanded, sampling) : DeviceTexture();
    }
    const std::optional<API::TextureFormat> format = formatOf(image);
    if (!format || image.getData().empty())
        return {};

    DeviceTexture made;
    // An image of 100 by 64 gets a texture of 128 by 64 and an extent of (0.78125, 1). A side that
    // is a power of two already stays as it is.
    made.width_ = std::bit_ceil(image.getWidth());
    made.height_ = std::bit_ceil(image.getHeight());
    made.extent_ = {static_cast<float>(image.getWidth()) / static_cast<float>(made.width_),
                    static_cast<float>(image.getHeight()) / static_cast<float>(made.height_)};

    // The pixels can go in at creation only when the sizes agree. Otherwise the device would read
    // rows of the padded width, 128 pixels from an image that has 100, so the texture is made
    // without pixels and just the image's rectangle is filled.
    const bool fills = made.width_ == image.getWidth() && made.height_ == image.getHeight();
    const void* pixels = image.getData().data();
    made.texture_ = device.createTexture2D(made.width_, made.height_, *format, sampling.filter, sampling.wrapS,
                                           sampling.wrapT, fills ? pixels : nullptr);
    if (!fills)
        made.texture_->setSubData(pixels, 0, 0, static_cast<int>(image.getWidth()),
                                  static_cast<int>(image.getHeight()));
    return made;
}

void DeviceTexture::release()
{
    // Resetting to an empty texture afterwards makes a second release() do nothing.
    if (texture_)
        texture_->release();
    *this = {};
}

void DeviceTexture::drawQuad(API::GraphicsDevice& device, const QuadCorners& corners) const
{
    drawQuad(device, corners, cornersOf({}, extent_));
}

void DeviceTexture::drawQuad(API::GraphicsDevice& device, const QuadCorners& corners,
                             const QuadCorners& texCoords) const
{
    std::array<TexturedVertex, 4> vertices;
    // Paired by index, so the positions and the texture coordinates must list the corners in the
    // same order.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {corners[i], texCoords[i]};
    draw(device, API::PrimitiveType::TRIANGLE_STRIP, vertices);
}

void DeviceTexture::draw(API::GraphicsDevice& device, API::PrimitiveType type, std::span<const TexturedVertex> vertices,
                         float opacity) const
{
    if (!texture_)
        return;
    const std::array<float, 4> color = {1, 1, 1, opacity};
    device.setTexture(0, texture_);
    device.setConstant(API::UniformConstants::UNIFORM_COLOR, color.data(), color.size());
    device.setVertexDeclaration(TexturedVertex::getDeclaration());
    device.setVertexBufferUP(vertices.data());
    // The count is of vertices, not of triangles: a quad passes 4 for its strip of two.
    device.drawPrimitives(type, 0, static_cast<int>(vertices.size()));
}

} // namespace Render
