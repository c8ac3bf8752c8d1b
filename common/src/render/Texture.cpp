/*
 * Fetches pictures through accessors and turns them into device textures. The accessor factories
 * differ only in the loading function they wrap, which runs whenever an image is asked for. A
 * texture loads its image at construction to learn the size and keeps it until the upload, when
 * the resource takes it and has the texture drop its own reference. A later upload therefore goes
 * back to the accessor.
 */
#include "common/src/render/Texture.h"

#include "common/src/util/Logger.h"

#include <functional>
#include <utility>

namespace Render {

namespace {

using TextureFactory = ResourceFactoryOf<Texture, TextureResource>;

class FunctionAccessor final : public Texture::Accessor {
public:
    FunctionAccessor(bool inverse, std::string failureMessage, std::function<Image::SharedPtr()> load)
        : inverse_(inverse)
        , failureMessage_(std::move(failureMessage))
        , load_(std::move(load))
    {}

    Image::SharedPtr getImage() override
    {
        // The inversion changes the image itself, so a loader has to yield a fresh one each time:
        // an image handed out twice would be inverted twice.
        Image::SharedPtr image = load_();
        if (!image)
            Logger::log(Logger::LEVEL_ERROR, "%s", failureMessage_.c_str());
        else if (inverse_)
            image->inverse();
        return image;
    }

private:
    bool inverse_;
    std::string failureMessage_;
    std::function<Image::SharedPtr()> load_;
};

std::string unreadable(const std::string& source)
{
    return "Image " + source + " could not be read";
}

/// The device is given only the filters it knows; any other is nearest.
Texture::Filter knownOrNearest(Texture::Filter filter)
{
    switch (filter) {
    case Texture::Filter::NEAREST:
    case Texture::Filter::LINEAR:
    case Texture::Filter::MIPMAP:
        return filter;
    }
    return Texture::Filter::NEAREST;
}

} // namespace

Texture::Accessor::SharedPtr Texture::Accessor::createRawFileAccessor(bool inverse, Image::ImageFormat format,
                                                                      const std::string& path)
{
    // The lambda copies the path, since it runs long after the caller's string may be gone.
    return vboost::make_shared<FunctionAccessor>(inverse, unreadable(path),
                                                 [=] { return Image::createImageFromFile(path, format); });
}

Texture::Accessor::SharedPtr Texture::Accessor::createResourceFileAccessor(bool inverse, Image::ImageFormat format,
                                                                           const std::string& path)
{
    return vboost::make_shared<FunctionAccessor>(inverse, unreadable(path),
                                                 [=] { return Image::createImageFromResource(path, format); });
}

Texture::Accessor::SharedPtr Texture::Accessor::createBytesAccessor(bool inverse, Image::ImageFormat format,
                                                                    IO::Bytes bytes)
{
    // The bytes stay in the lambda after a load, so the image can be made again.
    auto load = [=, bytes = std::move(bytes)] { return Image::createImage(bytes, format); };
    return vboost::make_shared<FunctionAccessor>(inverse, unreadable("from bytes"), std::move(load));
}

Texture::Accessor::SharedPtr Texture::Accessor::createRawBytesAccessor(bool inverse, IO::Bytes pixels, unsigned width,
                                                                       unsigned height, unsigned bitsPerPixel)
{
    auto load = [=, pixels = std::move(pixels)] { return Image::createImage(pixels, width, height, bitsPerPixel); };
    return vboost::make_shared<FunctionAccessor>(inverse, unreadable("from bytes"), std::move(load));
}

Texture::Accessor::SharedPtr Texture::Accessor::createSingleAccessImageAccessor(bool inverse, Image::SharedPtr image)
{
    // The exchange leaves null behind, so a second call fails and logs the message. Changing the
    // captured pointer is what needs `mutable`.
    auto load = [image = std::move(image)]() mutable { return std::exchange(image, nullptr); };
    return vboost::make_shared<FunctionAccessor>(inverse, "Image already been accessed", std::move(load));
}

// The accessor must not be null. The initialisers run in the order of the members: the image comes
// after the accessor that loads it and before the sizes read from it.
Texture::Texture(Accessor::SharedPtr accessor, Filter filter, WrapMode wrapS, WrapMode wrapT)
    : ResourceDesc(vboost::make_shared<TextureFactory>())
    , accessor_(std::move(accessor))
    , sampling_{knownOrNearest(filter), wrapS, wrapT}
    , image_(accessor_->getImage())
    , width_(image_ ? image_->getWidth() : 0)
    , height_(image_ ? image_->getHeight() : 0)
{}

Image::SharedPtr Texture::getImage() const
{
    // A failed load is not remembered, so each further call tries and logs again. The size stays
    // as construction found it.
    if (!image_)
        image_ = accessor_->getImage();
    return image_;
}

const DeviceTexture& Texture::getDeviceTexture(ResourceManager& manager) const
{
    // Shared by all textures, so that a reference can be returned even without a resource.
    static const DeviceTexture none;
    const auto* resource = getResource<TextureResource>(manager);
    return resource ? resource->getTexture() : none;
}

DeviceTexture TextureResource::createTexture(API::GraphicsDevice& device)
{
    // This pointer keeps the pixels alive through the upload, so it has to be taken before
    // `release` drops the texture's own.
    const Image::SharedPtr image = desc_.getImage();
    desc_.release();
    return image ? DeviceTexture::padded(device, *image, desc_.sampling_) : DeviceTexture();
}

} // namespace Render
