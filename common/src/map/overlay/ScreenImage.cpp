/*
 * Turns the application's pixels into pictures that can be drawn, and files them under numeric
 * keys. The constructor makes the bitmap, the resource makes a texture from it when asked, and
 * `paint` draws that texture as a quad. Ownership is shared, so erasing a key does not end a
 * picture that somebody still holds.
 */
#include "common/src/map/overlay/ScreenImage.h"

#include "common/src/map/render/Renderer.h"

namespace Overlay {

namespace {

// Shared by all caches and never set back, so a key that was erased, or that belongs to another
// cache, finds nothing rather than a wrong picture.
std::int64_t nextKey = 0;

} // namespace

class ScreenImage::ScreenImageResource final : public Render::SingleTextureResource {
public:
    explicit ScreenImageResource(const ScreenImage& desc) : desc_(desc) {}

private:
    Render::DeviceTexture createTexture(Render::API::GraphicsDevice& device) override
    {
        using Render::API::TextureFilter;
        if (!desc_.image_)
            return {};
        return Render::DeviceTexture::padded(
            device, *desc_.image_, {.filter = desc_.filtered_ ? TextureFilter::LINEAR : TextureFilter::NEAREST});
    }

    const ScreenImage& desc_;
};

ScreenImage::ScreenImage(unsigned width, unsigned height, IO::ByteSpan pixels, bool filtered)
    : ResourceDesc(vboost::make_shared<ScreenImageFactory>())
    , image_(Image::createImage(pixels, width, height, Image::RGBA_BITS))
    , filtered_(filtered)
{}

void ScreenImage::paint(Renderer& renderer, const Vertex2f& topLeft, const Vertex2f& bottomRight, float degrees) const
{
    const Render::QuadCorners corners = Render::cornersOf(topLeft, bottomRight);
    if (const auto* resource = getResource<ScreenImageResource>(renderer.getResourceManager()))
        resource->getTexture().drawQuad(renderer.getDevice(),
                                        degrees == 0 ? corners : Render::rotated(corners, degrees));
}

std::int64_t ScreenImageCache::put(unsigned width, unsigned height, IO::ByteSpan pixels, bool filtered)
{
    images_.emplace(nextKey, vboost::make_shared<ScreenImage>(width, height, pixels, filtered));
    return nextKey++;
}

vboost::shared_ptr<ScreenImage> ScreenImageCache::get(std::int64_t key) const
{
    const auto found = images_.find(key);
    return found == images_.end() ? nullptr : found->second;
}

} // namespace Overlay
