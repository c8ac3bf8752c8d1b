/*
 * Builds bitmaps from encoded streams, raw rows or other bitmaps, and recolours them in place.
 * Encoded input ends up in one factory, which picks the decoder by format and lets its init fill
 * the image. Memory comes from allocate, which asks bufferSize first, so the int arithmetic of
 * getSize cannot overflow.
 */
#include "common/src/render/Image.h"

#include "common/src/io/FileManager.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/math/Color.h"
#include "common/src/render/ImageDecoders.h"

#include <algorithm>
#include <climits>
#include <new>
#include <optional>

namespace {

constexpr unsigned RGB_BYTES = 3;

template <typename Decoder>
Image::SharedPtr decode(IO::InputStream& stream)
{
    auto image = vboost::make_shared<Decoder>();
    return image->init(stream) ? image : nullptr;
}

/// The bytes of the rows and the palette, when the image is not too large and `Image::getSize` can state them.
std::optional<std::size_t> bufferSize(unsigned width, unsigned height, unsigned bitsPerPixel, bool withPalette)
{
    // The sides are judged one by one too, since 4000000000 by 0 has a product of 0.
    const auto fits = [](std::uint64_t count) { return count <= Image::MAX_PIXELS; };
    if (!fits(width) || !fits(height) || !fits(std::uint64_t{width} * height))
        return std::nullopt;
    const std::uint64_t stride = std::uint64_t{width} * bitsPerPixel / 8;
    // Bounding the row keeps the next product within 64 bits, and covers a height of 0, where the
    // total would hide it.
    if (stride > INT_MAX)
        return std::nullopt;
    // 8192 by 8192 at 32 bits is 268435456 bytes and passes; at 256 bits it is 2147483648, one
    // above INT_MAX.
    const std::uint64_t bytes = stride * height + (withPalette ? Image::PALETTE_BYTES : 0);
    return bytes <= INT_MAX ? std::optional<std::size_t>(bytes) : std::nullopt;
}

} // namespace

Image::SharedPtr Image::createImage(IO::InputStream* stream, ImageFormat format)
{
    if (stream && format == ImageFormat::PNG)
        return decode<PNGImage>(*stream);
    if (stream && format == ImageFormat::JPEG)
        return decode<JPGImage>(*stream);
    return nullptr;
}

Image::SharedPtr Image::createImage(IO::ByteSpan encoded, ImageFormat format)
{
    IO::ByteArrayInputStream stream(encoded);
    return createImage(&stream, format);
}

Image::SharedPtr Image::createImageFromFile(const std::string& path, ImageFormat format)
{
    return createImage(IO::FileManager::openInput(path).get(), format);
}

Image::SharedPtr Image::createImageFromResource(const std::string& name, ImageFormat format)
{
    return createImage(IO::FileManager::openInputRes(name).get(), format);
}

Image::SharedPtr Image::createImage(IO::ByteSpan pixels, unsigned width, unsigned height, unsigned bitsPerPixel)
{
    const std::optional<std::size_t> size = bufferSize(width, height, bitsPerPixel, false);
    auto image = vboost::make_shared<Image>();
    // Surplus bytes are ignored; a span that is too short is refused before the copy could read
    // past it.
    if (!size || pixels.size() < *size || !image->allocate(width, height, bitsPerPixel))
        return nullptr;
    std::copy_n(pixels.begin(), image->getSize(), image->data_.get());
    return image;
}

Image::SharedPtr Image::clone() const
{
    auto copy = vboost::make_shared<Image>();
    if (!copy->allocate(width_, height_, bitsPerPixel_, hasPalette()))
        return nullptr;
    std::copy_n(data_.get(), getSize(), copy->data_.get());
    return copy;
}

Image::SharedPtr Image::expandPalette() const
{
    auto expanded = vboost::make_shared<Image>();
    if (!hasPalette() || !expanded->allocate(width_, height_, 8 * RGB_BYTES))
        return nullptr;
    unsigned char* next = expanded->data_.get();
    // An index is one byte, so the furthest read is 3 * 255 + 2 = 767, the palette's last byte.
    for (const std::size_t index : getData().subspan(PALETTE_BYTES))
        next = std::copy_n(&data_[RGB_BYTES * index], RGB_BYTES, next);
    return expanded;
}

void Image::inverse()
{
    const std::span<unsigned char> colours = hasPalette() ? getData().first(PALETTE_BYTES) : getData();
    const std::size_t step = hasPalette() ? RGB_BYTES : bitsPerPixel_ / 8;
    // Besides grey, this stops an image that was never filled, whose step of 0 would never advance
    // the loop.
    if (step < RGB_BYTES)
        return;
    for (std::size_t i = 0; i + step <= colours.size(); i += step) {
        const Math::Color night = Math::Color{colours[i], colours[i + 1], colours[i + 2]}.inverseRGB();
        colours[i] = night.r;
        colours[i + 1] = night.g;
        colours[i + 2] = night.b;
    }
}

bool Image::allocate(unsigned width, unsigned height, unsigned bitsPerPixel, bool withPalette) noexcept
{
    if (!bufferSize(width, height, bitsPerPixel, withPalette))
        return false;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = static_cast<int>(bitsPerPixel);
    stride_ = static_cast<int>(std::uint64_t{width} * bitsPerPixel / 8);
    paletteBytes_ = withPalette ? PALETTE_BYTES : 0;
    // The size comes from the fields just set. A failed allocation gives null instead of an
    // exception, which noexcept would turn into termination.
    data_.reset(new (std::nothrow) unsigned char[getSize()]);
    // A file may bring fewer than 256 entries; indices past them then read black.
    if (data_)
        std::fill_n(data_.get(), paletteBytes_, 0);
    return data_ != nullptr;
}
