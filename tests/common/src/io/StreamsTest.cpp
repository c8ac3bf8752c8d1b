/*
 * Pins down the byte encoding of the stream classes and their behaviour at the edges: odd lengths,
 * positions outside the data, streams that fail and counts that promise too much. Most cases wrap
 * literal bytes in a memory stream, read them, and then check the value, the position and the
 * failure flag together. File streams, windows onto another stream and string lists are covered as
 * well.
 */
#include "common/src/io/Collections.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/WrappedInputStream.h"
#include "tests/common/src/io/Fixtures.h"
#include "tests/support/ScratchMounts.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace std::literals;

// One row for each value, in the order written below, with numbers little-endian: 0x0201 becomes
// 01 02 00 00. The three strings differ in framing: a four-byte length, a one-byte length and a
// closing zero.
constexpr std::string_view RECORD = "\x01"
                                    "\xFD"
                                    "\xFE\xFF"
                                    "\x01\x02\0\0"
                                    "\x01\0\0\0\0\0\0\x80"
                                    "\0\0\x80\x3F"
                                    "\x03\0\0\0xyz"
                                    "\x02xy"
                                    "z\0"sv;

TEST(Streams, ValuesHaveTheirEncoding)
{
    IO::ByteArrayOutputStream out;
    out.writeBool(true);
    out.writeByte(-3);
    out.writeShort(-2);
    out.writeInt(0x0201);
    out.writeLongLong(INT64_MIN + 1);
    out.writeFloat(1);
    out.writeString("xyz");
    out.writeNString("xy");
    out.writeZString("z");
    EXPECT_EQ(IO::asText(out.bytes()), RECORD);

    const auto in = streamOf(RECORD);
    std::string text;
    EXPECT_TRUE(in->readBool());
    EXPECT_EQ(in->readByte(), -3);
    EXPECT_EQ(in->readShort(), -2);
    EXPECT_EQ(in->readInt(), 0x0201);
    EXPECT_EQ(in->readLongLong(), INT64_MIN + 1);
    EXPECT_EQ(in->readFloat(), 1);
    EXPECT_EQ(in->readString(), "xyz");
    EXPECT_TRUE(in->readNString(text) && text == "xy");
    EXPECT_TRUE(in->readZString(text) && text == "z");
    EXPECT_EQ(in->available(), 0);
    EXPECT_FALSE(in->hasFailed());
}

TEST(Streams, StringsWithOddLengths)
{
    // Without a whole length, text and position stay as they were. A length of 5 moves to 4 + 5 =
    // 9, but the text ends at its first zero. A length of -1 is an empty string, while one beyond
    // the data fails after the length has been consumed and the text emptied.
    const struct {
        std::string_view bytes;
        bool result;
        const char* text;
        int position;
    } cases[] = {
        {"\1\0\0"sv, false, "before", 0},
        {"\5\0\0\0xy\0zz"sv, true, "xy", 9},
        {"\xFF\xFF\xFF\xFF"sv, true, "", 4},
        {"\xFF\xFF\xFF\x7Fxyz"sv, false, "", 4},
    };
    for (const auto& [bytes, result, expected, position] : cases) {
        const auto in = streamOf(bytes);
        std::string text = "before";
        EXPECT_EQ(in->readString(text), result);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(in->tell(), position);
        EXPECT_EQ(in->hasFailed(), !result);
    }

    IO::ByteArrayOutputStream out;
    // The length has to fit in one byte, so 300 letters are cut to 255.
    out.writeNString(letters(300));
    EXPECT_EQ(IO::asText(out.bytes()), "\xFF" + letters(255));
}

TEST(Streams, LinesLoseTheirCarriageReturns)
{
    // A carriage return is dropped wherever it stands, so "c\rd" becomes "cd". The last line
    // counts even without a line feed.
    const auto in = streamOf("ab\r\n\nc\rd");
    std::vector<std::string> lines;
    for (std::string line; in->readCRLFString(line);)
        lines.push_back(line);
    EXPECT_THAT(lines, testing::ElementsAre("ab", "", "cd"));
}

TEST(Streams, AReadOutsideTheBytesGivesZerosOrThrows)
{
    // At position 4, two bytes are left for a read of four, and none is delivered. A position of
    // 2^32 would become 0 if cut to 32 bits, and the read would then succeed.
    for (const int64_t position : {int64_t{4}, int64_t{-2}, int64_t{7}, int64_t{1} << 32, INT64_MIN, INT64_MAX}) {
        const auto in = streamOf("abcdef");
        in->seek(position, KD_SEEK_SET);
        // Taken after the seek, because the test fixes only that failed reads do not move the
        // stream, not where an odd seek lands.
        const int64_t before = in->tell();
        char buffer[] = "....";
        EXPECT_EQ(in->read(buffer, 4), 0) << position;
        EXPECT_EQ(std::string_view(buffer, 4), "\0\0\0\0"sv);
        EXPECT_EQ(in->read(buffer, -1), 0);
        EXPECT_EQ(in->tell(), before);
        in->enableExceptions();
        EXPECT_THROW(in->readInt(), IO::Exception);
    }
}

/// Claims bytes that it never delivers, and leaves junk where they should have gone.
class Scribbling final : public IO::InputStream {
public:
    // Eight bytes are enough for the widest value read below, so a check of what is available does
    // not stop the reader before read() is called.
    int64_t available() override { return 8; }
    int read(void* buffer, int size) override
    {
        // A negative size would turn into a huge one in the cast, hence the lower bound of 0.
        std::memset(buffer, 0xAB, static_cast<size_t>(std::max(size, 0)));
        return -1;
    }
    int64_t tell() override { return 0; }
    void seek(int64_t, KDfileSeekOrigin) override {}
};

TEST(Streams, AReadThatFailsGivesZerosWhateverTheStreamLeft)
{
    Scribbling in;
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_EQ(in.readLongLong(), 0);
    EXPECT_EQ(in.readFloat(), 0);
    std::string text = "before";
    // The byte that could not be read counts as zero, which ends the string: the call succeeds
    // with empty text, and only hasFailed() tells.
    EXPECT_TRUE(in.readZString(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(in.hasFailed());
}

TEST(Streams, AShortFileReadMovesButGivesZeros)
{
    const Testing::ScratchMounts mounts;
    // The stream is a temporary, gone by the end of the statement, so the file is complete before
    // it is opened for reading.
    IO::FileManager::openOutput("/data/new/folder/file")->writeBytes(IO::asBytes("abcdef"));
    const auto in = IO::FileManager::openInput("/data/new/folder/file");
    in->seek(-2, KD_SEEK_END);
    char buffer[] = "....";
    // Unlike a memory stream, a file stream returns the 2 bytes it got and moves past them, but
    // still hands out only zeros.
    EXPECT_EQ(in->read(buffer, 4), 2);
    EXPECT_EQ(std::string_view(buffer, 4), "\0\0\0\0"sv);
    EXPECT_EQ(in->available(), 0);
    EXPECT_FALSE(IO::FileManager::openInput("/data/new/folder"));
}

TEST(Streams, AllThatIsLeftIsReadInStepsWithTheRoomAskedFor)
{
    constexpr size_t MIB = size_t{1} << 20U;
    // The sizes lie on and just beyond a mebibyte, where a reader that works in steps could lose
    // or repeat bytes.
    for (const size_t size : {size_t{0}, size_t{1}, MIB, MIB + 1, 4 * MIB + 3}) {
        for (const size_t spare : {size_t{0}, size_t{4}}) {
            const std::string text = letters(size);
            const std::optional<IO::Bytes> bytes = streamOf(text)->readAll(spare);
            ASSERT_TRUE(bytes) << size;
            EXPECT_EQ(IO::asText(*bytes), text) << size;
            EXPECT_GE(bytes->capacity(), size + spare) << size;
        }
    }
}

TEST(Streams, AWindowPutsItsStreamBack)
{
    const auto inner = streamOf("0123456789");
    inner->seek(1, KD_SEEK_SET);
    {
        const auto window = vboost::make_shared<IO::WrappedInputStream>(inner, 3, 4);
        EXPECT_EQ(contentOf(window), "3456");
        // Positions count within the window of four: -3 from its end is 1, and one further is 2,
        // which leaves "56".
        window->seek(-3, KD_SEEK_END);
        window->seek(1, KD_SEEK_CUR);
        EXPECT_EQ(contentOf(window), "56");
    }
    // The window has gone out of scope, and the inner stream is back at 1, where it stood before.
    EXPECT_EQ(inner->tell(), 1);
}

TEST(Collections, ACountIsBelievedOnlyAsFarAsTheBytesGo)
{
    EXPECT_THAT(IO::readStrings(*streamOf("\2\0\0\0\1\0\0\0x\0\0\0\0"sv)), testing::ElementsAre("x", ""));
    // A count of -1 gives no strings, although the four zeros behind it would make one empty
    // string.
    EXPECT_THAT(IO::readStrings(*streamOf("\xFF\xFF\xFF\xFF\0\0\0\0"sv)), testing::IsEmpty());

    // The largest count is followed by bytes for a single empty string. Nothing is returned, not
    // even that one, and the stream is marked as failed.
    const auto boastful = streamOf("\xFF\xFF\xFF\x7F\0\0\0\0"sv);
    EXPECT_THAT(IO::readStrings(*boastful), testing::IsEmpty());
    EXPECT_TRUE(boastful->hasFailed());
}

} // namespace
