/*
 * Times the engine's image decoding against bare libpng and libjpeg on the same files. Synthetic
 * map tiles are encoded as paletted PNG and RGB PNG, and grainy versions of them as JPEG. Before
 * any timing, measure checks that the engine decodes each file to the right size and one lossless
 * file to the exact pixels. Then it reports the ratio of the two times, for a small set of files
 * and for one ten times as large.
 */
#include "bench/Ratio.h"
#include "common/src/render/Image.h"
#include "tests/support/graphics/Picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace {

using Testing::Picture;

constexpr int TILE_PIXELS = 256;

// An encoded tile with the format that tells both the engine and the floor how to decode it.
struct File {
    IO::Bytes bytes;
    Image::ImageFormat format;
};

/// Flat blocks between slanting streets.
Picture drawnMap(int seed)
{
    // A pixel is street where u is in the first 4 of 41 or v in the first 3 of 29; otherwise its
    // block numbers choose a shade from 180 to 239. With seed 0, pixel (50, 30) has u = 60 and v =
    // 71, so it is in block 1, 2 and gets 180 + (7 + 26) % 60 = 213.
    return {TILE_PIXELS, TILE_PIXELS, [seed](int x, int y) {
                const int u = x + y / 3 + 7 * seed;
                const int v = y + (TILE_PIXELS - x) / 5;
                const auto shade = static_cast<std::uint8_t>(180 + (u / 41 * 7 + v / 29 * 13) % 60);
                return u % 41 < 4 || v % 29 < 3 ? Math::Color::white : Math::Color{shade, 220, 200};
            }};
}

/// The same with the grain of a photograph.
Picture photograph(int seed)
{
    const Picture ground = drawnMap(seed);
    return {TILE_PIXELS, TILE_PIXELS, [&ground, noise = static_cast<std::uint32_t>(seed)](int x, int y) mutable {
                // The noise steps once per pixel, so the three channels share one grain and the
                // picture depends on the order in which pixels are asked for.
                noise = noise * 1664525 + 1013904223;
                const auto grainy = [&](std::uint8_t level) {
                    // Halving leaves at most 127 and the top five bits of the noise add at most
                    // 31, so the sum, 158 at most, fits the byte.
                    return static_cast<std::uint8_t>(level / 2 + (noise >> 27));
                };
                const Math::Color c = ground.at(x, y);
                return Math::Color{grainy(c.r), grainy(c.g), grainy(c.b)};
            }};
}

void decodeWithLibpng(IO::ByteSpan file, unsigned char* pixels)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng pulls its input through this callback. It gets the address of the local span, which
    // shrinks by each read so that the next one continues where the last ended.
    png_set_read_fn(png, &file, [](png_structp reader, png_bytep buffer, png_size_t count) {
        auto& left = *static_cast<IO::ByteSpan*>(png_get_io_ptr(reader));
        std::memcpy(buffer, left.data(), count);
        left = left.subspan(count);
    });
    png_read_info(png, info);
    // No transformation is asked for, so a paletted file gives rows of palette indices, which take
    // less room than the 768 bytes of an RGB row.
    const std::size_t stride = png_get_rowbytes(png, info);
    for (int y = 0; y < TILE_PIXELS; ++y)
        png_read_row(png, pixels + y * stride, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void decodeWithLibjpeg(IO::ByteSpan file, unsigned char* pixels)
{
    jpeg_error_mgr errors;
    jpeg_decompress_struct jpeg;
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // its errors through it.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, file.data(), file.size());
    jpeg_read_header(&jpeg, TRUE);
    jpeg_start_decompress(&jpeg);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = pixels + std::size_t{jpeg.output_scanline} * TILE_PIXELS * 3;
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
}

void measure(const char* name, int tilesOfEachKind, int rounds)
{
    using enum Image::ImageFormat;
    // Three files per seed, in a fixed order: the pixel check below relies on files[1] being the
    // RGB PNG of seed 0.
    std::vector<File> files;
    for (int seed = 0; seed < tilesOfEachKind; ++seed) {
        files.push_back({drawnMap(seed).png(Picture::Png::PALETTED), PNG});
        files.push_back({drawnMap(seed).png(Picture::Png::RGB), PNG});
        files.push_back({photograph(seed).jpeg(), JPEG});
    }

    IO::Bytes pixels(std::size_t{TILE_PIXELS} * TILE_PIXELS * 3);
    for (const File& file : files) {
        const auto image = Image::createImage(file.bytes, file.format);
        if (!image || image->getWidth() != TILE_PIXELS || image->getHeight() != TILE_PIXELS)
            throw std::runtime_error("the engine decodes another picture");
    }
    // The second file of each seed is lossless RGB: the engine gives back the picture that was drawn, byte for byte.
    if (!std::ranges::equal(Image::createImage(files[1].bytes, PNG)->getData(), drawnMap(0).raw(3)))
        throw std::runtime_error("the engine decodes other pixels than were drawn");

    const auto engine = [&] {
        for (const File& file : files) {
            if (!Image::createImage(file.bytes, file.format))
                std::abort();
        }
    };
    const auto floor = [&] {
        // Every file is decoded into the same buffer, so the floor allocates no pixels of its own,
        // while the engine makes an image for each file.
        for (const File& file : files)
            (file.format == PNG ? decodeWithLibpng : decodeWithLibjpeg)(file.bytes, pixels.data());
    };
    Bench::report(name, Bench::ratioOf(engine, floor, rounds), 1.15);
}

} // namespace

int main()
{
    // 12 seeds make 36 files and 120 make 360; the larger set runs fewer rounds.
    measure("decode", 12, 40);
    measure("decode-tenfold", 120, 10);
}
