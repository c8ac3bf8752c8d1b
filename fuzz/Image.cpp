/*
 * Decodes the input as a PNG with mended chunk checksums and as a JPEG left as it is, then inverts
 * each image that results and expands its palette.
 */
#include "common/src/render/Image.h"

#include "fuzz/Fuzz.h"

#include <zlib.h>

namespace {

constexpr std::size_t PNG_SIGNATURE_BYTES = 8;
constexpr std::size_t FIELD_BYTES = 4;

/// Gives each chunk its right checksum, or hardly any change would get past the library's first check.
IO::Bytes withChunkChecksums(IO::ByteSpan input)
{
    IO::Bytes png(input.begin(), input.end());
    // A chunk takes at least 12 bytes: length, type and checksum, four each. A shorter tail is
    // left unchanged.
    for (std::size_t at = PNG_SIGNATURE_BYTES; at + 3 * FIELD_BYTES <= png.size();) {
        std::size_t length = 0;
        for (std::size_t i = 0; i < FIELD_BYTES; ++i)
            length = length << 8 | png[at++];
        // The checksum covers the type as well as the data, so a chunk with 13 bytes of data has
        // 17 bytes summed.
        length += FIELD_BYTES;
        // A chunk that claims more than is left ends the mending.
        if (at + length + FIELD_BYTES > png.size())
            break;
        const uLong checksum = crc32_z(0, &png[at], length);
        at += length;
        for (int shift = 24; shift >= 0; shift -= 8)
            png[at++] = static_cast<unsigned char>(checksum >> shift);
    }
    return png;
}

void use(const Image::SharedPtr& image)
{
    if (!image)
        return;
    image->inverse();
    static_cast<void>(image->expandPalette());
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IO::ByteSpan input(data, size);
    use(Image::createImage(withChunkChecksums(input), Image::ImageFormat::PNG));
    use(Image::createImage(input, Image::ImageFormat::JPEG));
    return 0;
}
