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

void RasterResource::doCache(Render::API::GraphicsDevice& device)
{
    Image::SharedPtr image = raster_.getImage();
    if (image && raster_.isPNG() && raster_.getResourceManager()->isNightMode()) {
        image = image->clone();
        if (image)
            image->inverse();
    }
    if (image) {
        texture_ = Render::DeviceTexture::exact(device, image->getWidth(), image->getHeight(), formatOf(*image),
                                                image->getData().data());
    }
}

void RasterResource::paint(Render::API::GraphicsDevice& device, const Vertex2i& origin, const Vertex2i& topLeft,
                           const Vertex2i& bottomRight) const
{
    if (!texture_)
        return;
    const Vertex2f position = Math::toFloat(topLeft - origin);
    const Vertex2f size = Math::toFloat(bottomRight - topLeft);

    const auto tileSide = static_cast<float>(1 << Positionable::getWorldShift(raster_.getTileID().zoom));
    const Vertex2f texStart = Math::toFloat(topLeft - raster_.getPosition()) / tileSide;
    const Vertex2f halfTexel(0.5F / static_cast<float>(texture_.getWidth()),
                             0.5F / static_cast<float>(texture_.getHeight()));
    texture_.drawQuad(device, Render::cornersOf(position, position + size),
                      Render::cornersOf(texStart + halfTexel, texStart + size / tileSide - halfTexel));
}
