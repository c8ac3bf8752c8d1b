#pragma once

#include "common/src/render/DeviceTexture.h"
#include "common/src/render/Image.h"
#include "common/src/render/ResourceDesc.h"

#include <string>

namespace Render {

/// A scene object for one plain texture. The image is fetched at construction and kept until the upload; after a lost
/// context it is fetched again. Without an image the size is 0 and the device texture stays empty.
class Texture final : public ResourceDesc {
public:
    using Filter = API::TextureFilter;
    using WrapMode = API::TextureWrap;

    /// Where the image comes from. With `inverse`, it is handed out in night colours.
    class Accessor {
    public:
        using SharedPtr = vboost::shared_ptr<Accessor>;

        static SharedPtr createRawFileAccessor(bool inverse, Image::ImageFormat format, const std::string& path);
        static SharedPtr createResourceFileAccessor(bool inverse, Image::ImageFormat format, const std::string& path);
        static SharedPtr createBytesAccessor(bool inverse, Image::ImageFormat format, IO::Bytes bytes);
        static SharedPtr createRawBytesAccessor(bool inverse, IO::Bytes pixels, unsigned width, unsigned height,
                                                unsigned bitsPerPixel);

        /// Hands the image out once, so the texture does not survive a lost context.
        static SharedPtr createSingleAccessImageAccessor(bool inverse, Image::SharedPtr image);

        virtual ~Accessor() = default;

        /// Empty on failure.
        virtual Image::SharedPtr getImage() = 0;
    };

    Texture(Accessor::SharedPtr accessor, Filter filter, WrapMode wrapS, WrapMode wrapT);

    /// Of the image, in pixels.
    [[nodiscard]] unsigned getWidth() const { return width_; }
    [[nodiscard]] unsigned getHeight() const { return height_; }

    /// The kept image, or else a new one from the accessor, which is then kept. Empty on failure.
    Image::SharedPtr getImage() const;

    /// Drops the kept image.
    void release() const { image_.reset(); }

    /// Uploads it on first use. Valid until the next frame.
    const DeviceTexture& getDeviceTexture(ResourceManager& manager) const;

private:
    friend class TextureResource;

    Accessor::SharedPtr accessor_;
    DeviceTexture::Sampling sampling_;
    mutable Image::SharedPtr image_;
    unsigned width_;
    unsigned height_;
};

/// Base of the resources that are one device texture.
class SingleTextureResource : public Resource {
public:
    [[nodiscard]] const DeviceTexture& getTexture() const { return texture_; }

protected:
    /// May give an empty texture.
    virtual DeviceTexture createTexture(API::GraphicsDevice& device) = 0;

private:
    void doCache(API::GraphicsDevice& device) final { texture_ = createTexture(device); }
    void doClear(API::GraphicsDevice& /*device*/) final { texture_.release(); }

    DeviceTexture texture_;
};

class TextureResource final : public SingleTextureResource {
public:
    explicit TextureResource(const Texture& desc) : desc_(desc) {}

private:
    DeviceTexture createTexture(API::GraphicsDevice& device) override;

    const Texture& desc_;
};

} // namespace Render
