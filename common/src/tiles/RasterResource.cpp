/*
 * Uploads a raster tile's image as a device texture and draws parts of it. createTexture prepares
 * the pixels, inverted for a PNG in night mode, and paint draws from what getTexture returns, or
 * nothing while that is empty. World points become texture coordinates through the tile's own
 * position and zoom.
 */
#include "common/src/tiles/RasterResource.h"

#include "common/src/render/Image.h"
#include "common/src/render/ResourceManager.h"
#include "common/src/tiles/Raster.h"

namespace {

using Render::API::TextureFormat;

TextureFormat formatOf(const Image& image)
{
    switch (image.getBitsPerPixel()) {
    case 8:
        return image.hasPalette() ? TextureFormat::PALETTED : TextureFormat::LUMINANCE;
    case 32:
        return TextureFormat::RGBA;
    default:
        return TextureFormat::RGB;
    }
}

} // namespace

Render::DeviceTexture RasterResource::createTexture(Render::API::GraphicsDevice& device)
{
    Image::SharedPtr image = raster_.getImage();
    if (image && raster_.isPNG() && raster_.getResourceManager()->isNightMode()) {
        // The inversion is done on a clone because the raster shares this image; if cloning yields
        // nothing, the result is an empty texture.
        image = image->clone();
        if (image)
            image->inverse();
    }
    if (!image)
        return {};
    return Render::DeviceTexture::exact(device, image->getWidth(), image->getHeight(), formatOf(*image),
                                        image->getData().data());
}

void RasterResource::paint(Render::API::GraphicsDevice& device, const Vertex2i& origin, const Vertex2i& topLeft,
                           const Vertex2i& bottomRight) const
{
    const Render::DeviceTexture& texture = getTexture();
    if (!texture)
        return;
    // The side of the tile in world units, which makes inTile return fractions of the tile: with a
    // shift of 8 the side is 256, and a point 64 units past the tile's position maps to 0.25.
    const auto tileSide = static_cast<float>(1 << Positionable::getWorldShift(raster_.getTileID().zoom));
    const auto inTile = [&](const Vertex2i& point) { return Math::toFloat(point - raster_.getPosition()) / tileSide; };

    // Half a texel inward keeps the filter from reaching past the part that is drawn.
    const Vertex2f inset(0.5F / static_cast<float>(texture.getWidth()), 0.5F / static_cast<float>(texture.getHeight()));
    texture.drawQuad(device, Render::cornersAround(origin, topLeft, bottomRight),
                     Render::cornersOf(inTile(topLeft) + inset, inTile(bottomRight) - inset));
}
