/*
 * Builds grids of pixels from a function, a single colour or a drawn surface, and encodes them in
 * memory with libpng and libjpeg. Pixels are kept row by row from the top, and the encoders take
 * them in that order. For a PNG, all samples are worked out first, which also fills the palette,
 * and only then does libpng write. The texture count at the end asks OpenGL ES and needs a current
 * context.
 */
#include "tests/support/graphics/Picture.h"

#include <GLES/gl.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <jpeglib.h>

std::ostream& Math::operator<<(std::ostream& stream, const Color& color)
{
    // The unary plus promotes each channel to int, so that it prints as a number and not as a
    // character.
    return stream << '(' << +color.r << ", " << +color.g << ", " << +color.b << ", " << +color.a << ')';
}

namespace Testing {

namespace {

using Math::Color;

constexpr int JPEG_QUALITY = 90;
constexpr GLuint HIGHEST_TEXTURE_NAME = 4096;

// Indexed by the value of Picture::Png, so both must keep the same order.
constexpr std::array<int, 5> PNG_COLOR_TYPES = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_PALETTE,
                                                PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};

// Finds a colour by red, green and blue, leaving alpha out, or appends it. The index is a byte, so
// a palette can number at most 256 colours.
std::uint8_t indexIn(std::vector<png_color>& palette, Color c)
{
    auto found = std::find_if(palette.begin(), palette.end(), [c](const png_color& entry) {
        return entry.red == c.r && entry.green == c.g && entry.blue == c.b;
    });
    if (found == palette.end())
        found = palette.insert(found, {c.r, c.g, c.b});
    return static_cast<std::uint8_t>(found - palette.begin());
}

/// A byte for each sample, or at depth 16 two.
IO::Bytes samplesOf(Color c, Picture::Png kind, int bitDepth, std::vector<png_color>& palette)
{
    using enum Picture::Png;
    // The index is not scaled to the depth, so the palette must fit it: at depth 2, four colours.
    if (kind == PALETTED)
        return {indexIn(palette, c)};
    IO::Bytes channels = kind == GREY || kind == GREY_ALPHA ? IO::Bytes{c.r} : IO::Bytes{c.r, c.g, c.b};
    if (kind == GREY_ALPHA || kind == RGBA)
        channels.push_back(c.a);

    IO::Bytes samples;
    // Depth 16 repeats the byte, so 0xAB becomes 0xABAB. Depths below 8 keep the top bits: at
    // depth 2, 200 becomes 200 >> 6 = 3.
    for (const std::uint8_t channel : channels)
        samples.insert(samples.end(), bitDepth == 16 ? 2 : 1, channel >> std::max(8 - bitDepth, 0));
    return samples;
}

} // namespace

Picture::Picture(int width, int height, const std::function<Color(int x, int y)>& colorAt)
    : width_(width)
    , height_(height)
{
    // Picture::of relies on this order of calls, as its function ignores the coordinates.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels_.push_back(colorAt(x, y));
    }
}

Picture::Picture(int width, int height, Color color) : Picture(width, height, [color](int, int) { return color; }) {}

Picture Picture::quartered(int width, int height)
{
    return {width, height, [=](int x, int y) {
                if (y < height / 2)
                    return x < width / 2 ? Color::red : Color::green;
                return x < width / 2 ? Color::blue : Color::white;
            }};
}

Picture Picture::of(const Phone::EglSurface& surface)
{
    std::vector<std::uint32_t> packed(static_cast<std::size_t>(surface.width()) * surface.height());
    surface.readPixels(packed);
    // Each call takes the next packed pixel, so the lambda carries its own position in `packed`.
    // The top byte is dropped: 0x00336699 gives red 0x33, green 0x66 and blue 0x99.
    return {surface.width(), surface.height(), [next = packed.begin()](int, int) mutable {
                const std::uint32_t rgb = *next++;
                return Color{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
            }};
}

IO::Bytes Picture::raw(int channels) const
{
    IO::Bytes bytes;
    for (const Color& c : pixels_) {
        const std::array rgba = {c.r, c.g, c.b, c.a};
        bytes.insert(bytes.end(), rgba.begin(), rgba.begin() + channels);
    }
    return bytes;
}

IO::Bytes Picture::png(Png kind, int bitDepth, bool interlaced) const
{
    std::vector<png_color> palette;
    std::vector<IO::Bytes> rows(height_);
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const IO::Bytes samples = samplesOf(at(x, y), kind, bitDepth, palette);
            rows[y].insert(rows[y].end(), samples.begin(), samples.end());
        }
        // Taken once the row is complete, because growing it could move its bytes.
        rowPointers.push_back(rows[y].data());
    }

    IO::Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const auto append = [](png_structp writer, png_bytep bytes, png_size_t count) {
        auto& written = *static_cast<IO::Bytes*>(png_get_io_ptr(writer));
        written.insert(written.end(), bytes, bytes + count);
    };
    png_set_write_fn(png, &file, append, [](png_structp) {});
    png_set_IHDR(png, info, width_, height_, bitDepth, PNG_COLOR_TYPES.at(static_cast<std::size_t>(kind)),
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette must be complete here, since it is written ahead of the pixels.
    if (kind == Png::PALETTED)
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_rows(png, info, rowPointers.data());
    // Packing squeezes the one-byte samples together at depths below 8, so at depth 2 four of them
    // share a byte.
    png_write_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

IO::Bytes Picture::jpeg(bool grey) const
{
    jpeg_error_mgr errors{};
    jpeg_compress_struct jpeg{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);

    jpeg.image_width = width_;
    jpeg.image_height = height_;
    jpeg.input_components = grey ? 1 : 3;
    jpeg.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set before, and the quality after,
    // or the defaults would replace it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, JPEG_QUALITY, TRUE);

    IO::Bytes samples = raw(jpeg.input_components);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row = &samples[std::size_t{jpeg.next_scanline} * width_ * jpeg.input_components];
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);

    // libjpeg allocated the buffer with malloc, and its address and size are final only after
    // jpeg_finish_compress. It is copied, then freed here.
    IO::Bytes file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

int colorDistance(Color a, Color b)
{
    // Alpha does not count: (10, 20, 30) and (13, 15, 30) are 5 apart.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

int liveTextureCount()
{
    int count = 0;
    // Probes each name up to the limit. A name that was generated but never bound is not yet a
    // texture and adds nothing.
    for (GLuint name = 1; name <= HIGHEST_TEXTURE_NAME; ++name)
        count += glIsTexture(name);
    return count;
}

} // namespace Testing
