#pragma once

#include "common/src/io/Bytes.h"
#include "pal/vboost/vboost.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace IO {
class InputStream;
}

/// A bitmap: rows from the top without padding, each pixel RGBA (32 bits), RGB (24), or a grey level or palette index
/// (8). A palette precedes the rows in the same buffer. Filled by one thread, and safe to share after that.
/// The factories give an empty pointer on any failure.
class Image {
public:
    using SharedPtr = vboost::shared_ptr<Image>;

    enum class ImageFormat { PNG = 0, JPEG = 1 };

    static constexpr int RGBA_BYTES = 4;
    static constexpr int RGBA_BITS = 8 * RGBA_BYTES;

    /// A palette always has 256 RGB entries.
    static constexpr int PALETTE_ENTRIES = 256;
    static constexpr int PALETTE_BYTES = 3 * PALETTE_ENTRIES;

    /// Larger images are refused: no texture could hold them, and a few bytes of header can ask for gigabytes.
    static constexpr std::uint64_t MAX_PIXELS = 8192ULL * 8192;

    /// Decodes from the stream's position.
    static SharedPtr createImage(IO::InputStream* stream, ImageFormat format);
    static SharedPtr createImage(IO::ByteSpan encoded, ImageFormat format);
    static SharedPtr createImageFromFile(const std::string& path, ImageFormat format);
    static SharedPtr createImageFromResource(const std::string& name, ImageFormat format);

    /// Copies raw rows of any depth; `pixels` must hold all of them.
    static SharedPtr createImage(IO::ByteSpan pixels, unsigned width, unsigned height, unsigned bitsPerPixel);

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    [[nodiscard]] unsigned getWidth() const { return width_; }
    [[nodiscard]] unsigned getHeight() const { return height_; }
    [[nodiscard]] int getBitsPerPixel() const { return bitsPerPixel_; }
    [[nodiscard]] int getStride() const { return stride_; }
    [[nodiscard]] bool hasPalette() const { return paletteBytes_ != 0; }

    /// The whole buffer: the palette, if any, and the rows.
    [[nodiscard]] int getSize() const { return paletteBytes_ + stride_ * static_cast<int>(height_); }
    [[nodiscard]] IO::ByteSpan getData() const { return {data_.get(), static_cast<std::size_t>(getSize())}; }
    [[nodiscard]] std::span<unsigned char> getData() { return {data_.get(), static_cast<std::size_t>(getSize())}; }

    [[nodiscard]] SharedPtr clone() const;

    /// An RGB copy of a paletted image.
    [[nodiscard]] SharedPtr expandPalette() const;

    /// Turns the colours into their night-mode counterparts. Alpha and grey images stay as they are.
    void inverse();

protected:
    /// Makes room for the pixels, which are left unset, and a zeroed palette. False when the image is too large.
    bool allocate(unsigned width, unsigned height, unsigned bitsPerPixel, bool withPalette = false) noexcept;

    unsigned char* row(unsigned y) { return &data_[paletteBytes_ + static_cast<std::size_t>(stride_) * y]; }

private:
    unsigned width_ = 0;
    unsigned height_ = 0;
    int bitsPerPixel_ = 0;
    int stride_ = 0;
    int paletteBytes_ = 0;
    std::unique_ptr<unsigned char[]> data_;
};
