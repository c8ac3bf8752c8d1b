/*
 * Decodes PNG, JPEG and raw pixels into Image objects and compares their bytes with the pictures
 * they were encoded from. Input that is cut, damaged or too large must give a null image, with two
 * exceptions: a JPEG cut late in its data still decodes, and a damaged PNG signature is let pass.
 * Several tests patch encoded bytes at fixed offsets, so they depend on the layout that the
 * Picture encoders write.
 */
#include "common/src/render/Image.h"

#include "common/src/io/MemoryStreams.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/Picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

namespace {

using Math::Color;
using Testing::Picture;
using enum Image::ImageFormat;
using enum Picture::Png;

// A failed decode becomes an empty vector, so a comparison reports it without touching a null
// pointer.
IO::Bytes dataOf(const Image::SharedPtr& image)
{
    return image ? IO::Bytes(image->getData().begin(), image->getData().end()) : IO::Bytes();
}

/// An odd size, so that packed rows end inside a byte.
Picture striped(Color even, Color odd)
{
    // The stripes shift from row 0 to row 1 by one pixel, so rows that are mixed up or start at
    // the wrong bit do not match.
    return {11, 9, [=](int x, int y) { return (x + y * y) % 3 == 0 ? even : odd; }};
}

TEST(PngImage, EveryLayoutDecodesToByteSamples)
{
    const Picture coloured = striped({10, 20, 30, 40}, {250, 200, 150, 100});
    // Black and white can be stored exactly at each depth, even with one bit. The alpha of 77
    // matters only to the layout that has alpha.
    const Picture grey = striped({0, 0, 0, 77}, Color::white);
    const struct {
        const Picture& picture;
        Picture::Png kind;
        std::vector<int> depths;
        // Channels after decoding: grey with alpha grows to four, and samples of 16 bits shrink to
        // one byte.
        int channels;
    } cases[] = {{grey, GREY, {1, 2, 4, 8, 16}, 1},
                 {grey, GREY_ALPHA, {8, 16}, 4},
                 {coloured, PALETTED, {1, 2, 4, 8}, 3},
                 {coloured, RGB, {8, 16}, 3},
                 {coloured, RGBA, {8, 16}, 4}};
    for (const auto& [picture, kind, depths, channels] : cases) {
        for (const int depth : depths) {
            for (const bool interlaced : {false, true}) {
                SCOPED_TRACE(testing::Message() << int(kind) << " depth " << depth << " interlaced " << interlaced);
                const auto image = Image::createImage(picture.png(kind, depth, interlaced), PNG);
                ASSERT_TRUE(image);
                EXPECT_EQ(image->getWidth(), 11U);
                // A paletted image keeps its palette and indices, so it is expanded before the
                // comparison with RGB.
                EXPECT_EQ(dataOf(kind == PALETTED ? image->expandPalette() : image), picture.raw(channels));
            }
        }
    }
}

TEST(PngImage, APaletteIsPaddedWithZeros)
{
    const IO::Bytes data = dataOf(Image::createImage(striped(Color::white, Color::gray).png(PALETTED, 1), PNG));
    // The data holds 256 palette entries of three bytes, then one index byte for each of the 99
    // pixels. Two colours fill 6 palette bytes, which leaves 762 zeros.
    ASSERT_EQ(data.size(), 768U + 11 * 9);
    EXPECT_EQ(std::count(data.begin(), data.begin() + 768, 0), 768 - 6);
}

TEST(PngImage, CutOrDamagedAnywhereBeforeItsTrailerFails)
{
    constexpr std::size_t SIGNATURE_BYTES = 8;
    // The closing IEND chunk: length, type and checksum of four bytes each, with no data.
    constexpr std::size_t TRAILER_BYTES = 12;
    const IO::Bytes whole = striped(Color::red, Color::blue).png(PALETTED);
    for (std::size_t at = 0; at < whole.size() - TRAILER_BYTES; ++at) {
        IO::ByteArrayInputStream cut(IO::ByteSpan(whole).first(at));
        // Alternates between a stream with exceptions enabled and one without; both must end in a
        // null image, with nothing thrown to the caller.
        if (at % 2 == 0)
            cut.enableExceptions();
        EXPECT_FALSE(Image::createImage(&cut, PNG)) << "cut at " << at;

        IO::Bytes damaged = whole;
        damaged[at] ^= 0x10;
        // One flipped bit is fatal in the chunks but not in the eight signature bytes.
        EXPECT_EQ(Image::createImage(damaged, PNG) != nullptr, at < SIGNATURE_BYTES) << "damaged at " << at;
    }
}

TEST(Image, ASizeThatWrapsAt32BitsIsRefused)
{
    IO::Bytes png = Picture(4, 4, Color::red).png(RGBA);
    const auto putBigEndian = [&png](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = value >> (24 - 8 * i);
    };
    // Width and height lie at 16 and 20 in the header chunk. 32768 * 32768 * 4 is exactly 2^32,
    // which is 0 in 32 bits.
    putBigEndian(16, 32768);
    putBigEndian(20, 32768);
    // The checksum covers the chunk's type and 13 data bytes. It is renewed so that the size is
    // what gets refused.
    putBigEndian(29, crc32(0, &png[12], 17));
    EXPECT_FALSE(Image::createImage(png, PNG));

    IO::Bytes jpeg = Picture(4, 4, Color::red).jpeg();
    const IO::Bytes frameMarker = {0xFF, 0xC0};
    // Height and width follow the marker, the length and the precision, hence the 5. Both become
    // 61680, and 61680 * 61680 * 3 is far beyond 32 bits.
    std::fill_n(std::search(jpeg.begin(), jpeg.end(), frameMarker.begin(), frameMarker.end()) + 5, 4, 0xF0);
    EXPECT_FALSE(Image::createImage(jpeg, JPEG));

    // With a wrapped size of 0, these 16 bytes would seem to be enough.
    EXPECT_FALSE(Image::createImage(IO::Bytes(16), 32768, 32768, 32));
}

TEST(JpegImage, CutShortStillGivesAWholePictureAndOneWarning)
{
    const IO::Bytes whole = Picture::quartered(128, 96).jpeg();
    const Testing::LogCapture log;
    const auto image = Image::createImage(IO::ByteSpan(whole).first(whole.size() - 200), JPEG);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize(), 128 * 96 * 3);
    EXPECT_GT(image->getData()[0], 250);
    EXPECT_EQ(log.text(), "Premature end of JPEG file\n");

    EXPECT_FALSE(Image::createImage(IO::ByteSpan(), JPEG));
    EXPECT_FALSE(Image::createImage(whole, PNG));
}

TEST(JpegImage, SkipsASegmentLongerThanItsBuffer)
{
    const IO::Bytes plain = Picture::quartered(16, 16).jpeg();
    // A comment segment whose length, 0x3000, includes its own two bytes but not the marker. It
    // goes in right behind the two bytes that start the file.
    IO::Bytes comment = {0xFF, 0xFE, 0x30, 0x00};
    comment.resize(2 + 0x3000, 0xFF);
    IO::Bytes commented = plain;
    commented.insert(commented.begin() + 2, comment.begin(), comment.end());

    const IO::Bytes expected = dataOf(Image::createImage(plain, JPEG));
    // Without this, two failed decodes would compare equal as empty vectors.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(dataOf(Image::createImage(commented, JPEG)), expected);
}

TEST(JpegImage, OneThatIsNeitherGreyNorRgbFails)
{
    // Sound but for its fourth component, which no scan mentions.
    IO::Bytes jpeg = Picture(8, 8, Color::red).jpeg();
    const IO::Bytes frameMarker = {0xFF, 0xC0};
    const auto frame = std::search(jpeg.begin(), jpeg.end(), frameMarker.begin(), frameMarker.end());
    // Three more bytes in the segment length and a component count of 4 match the entry inserted
    // behind the other three, at 2 + 17 = 19. The insertion comes last because it invalidates the
    // iterator.
    frame[3] += 3;
    frame[9] = 4;
    jpeg.insert(frame + 19, {4, 0x11, 0});
    EXPECT_FALSE(Image::createImage(jpeg, JPEG));
}

TEST(Image, RawPixelsOfAnyDepthMustAllBeThere)
{
    EXPECT_EQ(dataOf(Image::createImage(IO::Bytes(13, 7), 2, 2, 24)), IO::Bytes(12, 7));
    EXPECT_FALSE(Image::createImage(IO::Bytes(11), 2, 2, 24));

    const struct {
        unsigned bitsPerPixel;
        int stride;
    } depths[] = {{48, 18}, {64, 24}, {128, 48}, {4, 1}};
    for (const auto& [bitsPerPixel, stride] : depths) {
        const auto image = Image::createImage(IO::Bytes(128, 9), 3, 2, bitsPerPixel);
        ASSERT_TRUE(image) << bitsPerPixel;
        EXPECT_EQ(image->getStride(), stride) << bitsPerPixel;
        EXPECT_EQ(dataOf(image), IO::Bytes(2 * stride, 9)) << bitsPerPixel;
        EXPECT_FALSE(Image::createImage(IO::Bytes(2 * stride - 1), 3, 2, bitsPerPixel)) << bitsPerPixel;
    }
    // A single pixel of this depth would need over 500 million bytes.
    EXPECT_FALSE(Image::createImage(IO::Bytes(64), 1, 1, 0xFFFFFFFF));
}

TEST(Image, InvertingACloneLeavesAlphaAndTheSourceAlone)
{
    const Picture day = striped({255, 255, 255, 9}, {0, 0, 0, 200});
    const auto source = Image::createImage(day.png(RGBA), PNG);
    const auto night = source->clone();
    night->inverse();
    // Colours turn into 255 minus their value, while the alphas 9 and 200 stay.
    EXPECT_EQ(dataOf(night), striped({0, 0, 0, 9}, {255, 255, 255, 200}).raw());
    EXPECT_EQ(dataOf(source), day.raw());
}

} // namespace
