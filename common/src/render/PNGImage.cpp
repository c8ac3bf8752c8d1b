/*
 * Decodes a PNG stream into the image's rows through libpng. PNGImage::init reads the signature,
 * sets the jump target and attaches the stream; readPixels then settles the output layout,
 * allocates and reads. A later short read or a library error jumps back to init, which gives
 * false.
 */
#include "common/src/io/InputStream.h"
#include "common/src/render/ImageDecoders.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>

namespace {

constexpr int SIGNATURE_BYTES = 8;

bool readExactly(IO::InputStream& stream, void* buffer, int size) noexcept
{
    try {
        return stream.read(buffer, size) == size;
    } catch (const std::exception&) {
        return false;
    }
}

void readFromStream(png_structp png, png_bytep buffer, png_size_t size)
{
    if (!readExactly(*static_cast<IO::InputStream*>(png_get_io_ptr(png)), buffer, static_cast<int>(size)))
        png_error(png, "cut short");
}

// The library's own handlers write to the standard error stream.
void onError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct Reader {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    // Made second, since it needs png. A failed png gives a null info too, so testing info covers
    // both.
    png_infop info = png_create_info_struct(png);

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

void requestByteSamples(png_structp png, int colourType)
{
    // Indices are only spread to a byte each, while grey is scaled: a 1-bit 1 becomes 255. Grey
    // with alpha becomes RGBA, as Image has no two-channel layout.
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_packing(png);
    else if (colourType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    else if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
}

} // namespace

bool PNGImage::init(IO::InputStream& stream)
{
    std::array<unsigned char, SIGNATURE_BYTES> uncheckedSignature{};
    const Reader reader;
    if (!reader.info || !readExactly(stream, uncheckedSignature.data(), SIGNATURE_BYTES))
        return false;
    if (setjmp(png_jmpbuf(reader.png)) != 0)
        return false;

    png_set_read_fn(reader.png, &stream, readFromStream);
    // The stream already stands past these bytes, so the library must not expect them.
    png_set_sig_bytes(reader.png, SIGNATURE_BYTES);
    return readPixels(reader.png, reader.info);
}

bool PNGImage::readPixels(png_structp png, png_infop info)
{
    // Nothing uses the ancillary chunks, and the compressed ones can be made to cost a lot.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    requestByteSamples(png, colourType);
    const int passes = png_set_interlace_handling(png);
    // From here the getters describe the converted rows: 10 pixels of grey with alpha report 4
    // channels, a row of 40 bytes. Allocating earlier would use the file's own layout.
    png_read_update_info(png, info);

    const bool paletted = colourType == PNG_COLOR_TYPE_PALETTE;
    if (!allocate(png_get_image_width(png, info), png_get_image_height(png, info), 8U * png_get_channels(png, info),
                  paletted))
        return false;

    png_colorp palette = nullptr;
    int entries = 0;
    if (paletted && png_get_PLTE(png, info, &palette, &entries) != 0)
        std::memcpy(getData().data(), palette, entries * sizeof(png_color));

    // An interlaced picture takes several passes over the same rows, each adding pixels to what
    // the earlier ones left.
    for (int pass = 0; pass < passes; ++pass) {
        for (unsigned y = 0; y < getHeight(); ++y)
            png_read_row(png, row(y), nullptr);
    }
    return true;
}
