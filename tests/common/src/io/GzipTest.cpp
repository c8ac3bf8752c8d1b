/*
 * Runs gzip, zlib and plain input through the inflating stream and checks that the result is
 * either the right data or a failure. deflated() and inflated() wrap the two stream classes, and
 * the gzip tool serves as an independent partner in both directions. Damage is made by cutting at
 * every length and by flipping single bits, and the size cap is tried at its exact limit.
 */
#include "common/src/io/Gzip.h"

#include "tests/common/src/io/Fixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using Testing::throughGzipTool;

constexpr Pal::SizeCap LARGE_CAP{"test data", 64 * Pal::MIB};

std::optional<std::string> inflated(std::string_view bytes, const Pal::SizeCap& cap = LARGE_CAP)
{
    // The source stream lives only until this statement ends, so the constructor must take all it
    // needs from it. A negative tell() afterwards marks input that failed.
    const auto in = vboost::make_shared<IO::Zip::GzipInputStream>(streamOf(bytes).get(), cap);
    return in->tell() < 0 ? std::nullopt : contentOf(in);
}

std::string fromHex(std::string_view hex)
{
    std::string bytes;
    // Two digits make one byte, so "78da" gives 0x78 and 0xDA. A single digit left at the end is
    // dropped.
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
    return bytes;
}

constexpr std::string_view RIVER = "The river runs past the mill, and the mill road crosses it twice. "
                                   "The river runs past the mill, and the mill road crosses it twice. "
                                   "The river runs past the mill, and the mill road crosses it twice. ";

/// RIVER in zlib's own format, made with Python 3's zlib 1.2.13:
/// python3 -c "import zlib,sys; sys.stdout.write(zlib.compress(b'The river runs past the mill, and the mill road
/// crosses it twice. '*3, 9).hex())"
const std::string RIVER_ZLIB =
    fromHex("78da0bc9485528ca2c4b2d52282acd2b5628482c2e5128018ae566e6e4e82824e6a5c0790a45f989290"
            "ac945f9c5c5a9c50a994065e599c9a97a0a2183c0040075274660");

std::string deflated(std::string_view text)
{
    IO::ByteArrayOutputStream target;
    {
        IO::Zip::GzipOutputStream out(&target);
        out.writeBytes(IO::asBytes(text));
        // Nothing reaches the target until the gzip stream is destroyed, which is why it has a
        // scope of its own and the bytes are taken after it.
        EXPECT_TRUE(target.bytes().empty());
    }
    return std::string(IO::asText(target.bytes()));
}

TEST(Gzip, AgreesWithTheGzipTool)
{
    for (const std::string& text : {std::string(), letters(50'000), std::string(3'000'000, 'x')}) {
        EXPECT_TRUE(throughGzipTool("-d", deflated(text)) == text) << text.size();
        EXPECT_TRUE(inflated(throughGzipTool("-9", text)) == text) << text.size();
    }
}

TEST(Gzip, PlainDataPassesThroughAndTrailingBytesAreIgnored)
{
    EXPECT_EQ(inflated("<plain/>"), "<plain/>");
    // A zlib header is a multiple of 31 when read as a big-endian number. "x=" is 0x783D, or
    // 30781, which leaves 29, so this is plain data; "x^" is 0x785E, or 30814, which is 31 * 994
    // and passes for a header.
    EXPECT_EQ(inflated("x=\xFF begins like no zlib header"), "x=\xFF begins like no zlib header");
    EXPECT_EQ(inflated(deflated("member") + "garbage"), "member");
    EXPECT_EQ(inflated(RIVER_ZLIB + "garbage"), RIVER);
}

TEST(Gzip, DamagedZlibDataIsAFailureAndNeverData)
{
    // Flipping one bit changes the two-byte header by a power of two, which 31 never divides, so
    // every such flip ends its being a header.
    constexpr size_t HEADER_BITS = 16;
    // Length 0 is included: empty input is a failure too, not empty plain data.
    for (size_t length = 0; length < RIVER_ZLIB.size(); ++length)
        EXPECT_FALSE(inflated(RIVER_ZLIB.substr(0, length))) << "cut at " << length;

    // A header that is no longer one makes plain data. Behind it, only the bits that pad the deflate data carry
    // nothing; any other flip, also one in the Adler-32 at the end, is a failure.
    for (size_t bit = 0; bit < RIVER_ZLIB.size() * 8; ++bit) {
        const std::string damaged = withBitFlipped(RIVER_ZLIB, bit);
        if (bit < HEADER_BITS)
            EXPECT_EQ(inflated(damaged), damaged) << "bit " << bit;
        else
            EXPECT_EQ(inflated(damaged).value_or(std::string(RIVER)), RIVER) << "bit " << bit;
    }

    // Plain text that begins like a zlib header by chance counts as damaged, too.
    EXPECT_FALSE(inflated("x^\xFF begins like a zlib header"));
}

TEST(Gzip, DataThatInflatesBeyondTheCapFailsWithALogLine)
{
    // So many equal bytes pack into a small input, so the cap has to count what comes out, not
    // what goes in.
    const std::string zeros(32 * Pal::MIB, '\0');
    const std::string cases[][2] = {
        {std::string(RIVER), std::string(RIVER)},
        {RIVER_ZLIB, std::string(RIVER)},
        {throughGzipTool("-9", RIVER), std::string(RIVER)},
        {throughGzipTool("-9", zeros), zeros},
    };
    for (const auto& [input, output] : cases) {
        // A new capture for each case keeps the refusal logged for the previous one out of the
        // check for silence.
        const Testing::LogCapture log;
        const size_t size = output.size();
        EXPECT_EQ(inflated(input, {"test data", size}), output) << size;
        EXPECT_EQ(IO::Zip::gunzip(IO::asBytes(input), {"test data", size}), IO::toBytes(output)) << size;
        EXPECT_FALSE(log.contains("test data"));

        // The cap is inclusive. RIVER has 198 characters, so a cap of 198 admits it and 197
        // refuses it, even when it arrives as plain data.
        EXPECT_FALSE(inflated(input, {"test data", size - 1})) << size;
        EXPECT_FALSE(IO::Zip::gunzip(IO::asBytes(input), {"test data", size - 1})) << size;
        EXPECT_TRUE(log.contains("SizeCap::admits()[test data of")) << size;
    }
}

TEST(Gzip, DamageIsAFailureAndNeverData)
{
    // Flips in the gzip header are left out: they can turn the input into plain data or touch
    // fields, such as the time, that do not affect the content.
    constexpr size_t HEADER_BYTES = 10;
    const std::string text = letters(200);
    const std::string packed = deflated(text);
    for (size_t length = 0; length < packed.size(); ++length)
        EXPECT_FALSE(inflated(packed.substr(0, length))) << "cut at " << length;

    // The few bits that pad the deflate data carry nothing.
    for (size_t bit = HEADER_BYTES * 8; bit < packed.size() * 8; ++bit)
        EXPECT_EQ(inflated(withBitFlipped(packed, bit)).value_or(text), text) << "bit " << bit;

    const Testing::LogCapture log;
    IO::Zip::GzipInputStream cut(streamOf(packed.substr(0, 50)).get(), LARGE_CAP);
    std::string line;
    // The error is logged before anything is read, so inflation happens in the constructor. Every
    // later read then reports the failure in its own way.
    EXPECT_TRUE(log.contains("GzipInputStream::read error -5"));
    EXPECT_EQ(cut.read(line.data(), 1), -1);
    EXPECT_EQ(cut.readInt(), 0);
    EXPECT_FALSE(cut.readZString(line));
}

} // namespace
