#include "common/src/io/Gzip.h"

#include "tests/common/src/io/Fixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

std::optional<std::string> inflated(std::string_view bytes)
{
    const auto in = vboost::make_shared<IO::Zip::GzipInputStream>(streamOf(bytes).get());
    return in->tell() < 0 ? std::nullopt : contentOf(in);
}

std::string deflated(std::string_view text)
{
    IO::ByteArrayOutputStream target;
    {
        IO::Zip::GzipOutputStream out(&target);
        out.writeBytes(IO::asBytes(text));
        EXPECT_TRUE(target.bytes().empty());
    }
    return std::string(IO::asText(target.bytes()));
}

std::string throughGzipTool(const std::string& option, std::string_view input)
{
    const Testing::TemporaryFolder folder;
    Testing::writeFile(folder.path() / "in", input);
    EXPECT_EQ(std::system(("cd " + folder.path().string() + " && gzip " + option + " <in >out").c_str()), 0);
    return Testing::readFile(folder.path() / "out");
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
    EXPECT_EQ(inflated("x^\xFF begins like a zlib header"), "x^\xFF begins like a zlib header");
    EXPECT_EQ(inflated(deflated("member") + "garbage"), "member");
}

TEST(Gzip, DamageIsAFailureAndNeverData)
{
    constexpr size_t HEADER_BYTES = 10;
    const std::string text = letters(200);
    const std::string packed = deflated(text);
    for (size_t length = 0; length < packed.size(); ++length)
        EXPECT_FALSE(inflated(packed.substr(0, length))) << "cut at " << length;

    // The few bits that pad the deflate data carry nothing.
    for (size_t bit = HEADER_BYTES * 8; bit < packed.size() * 8; ++bit)
        EXPECT_EQ(inflated(withBitFlipped(packed, bit)).value_or(text), text) << "bit " << bit;

    const Testing::LogCapture log;
    IO::Zip::GzipInputStream cut(streamOf(packed.substr(0, 50)).get());
    std::string line;
    EXPECT_TRUE(log.contains("GzipInputStream::read error -5"));
    EXPECT_EQ(cut.read(line.data(), 1), -1);
    EXPECT_EQ(cut.readInt(), 0);
    EXPECT_FALSE(cut.readZString(line));
}

} // namespace
