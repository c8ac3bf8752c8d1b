/*
 * Checks the text and checksum helpers against fixed strings, bytes and numbers. The cases share
 * no state, apart from the time zone that the date test sets for the whole process and leaves set.
 * Coders are checked in both directions where both exist, and malformed input has an expected
 * result too.
 */
#include "common/src/util/Base64Coder.h"
#include "common/src/util/DateTime.h"
#include "common/src/util/ProtoCRC.h"
#include "common/src/util/UrlBuilder.h"
#include "common/src/util/UrlCoder.h"

#include <gtest/gtest.h>

namespace {

using namespace Util;

TEST(UrlBuilder, JoinsWithOneSlashAndEncodesNothing)
{
    // The four combinations have a slash on both sides, on one side or on neither, and give the
    // same address.
    for (const char* base : {"h/a", "h/a/"}) {
        for (const char* path : {"b", "/b"}) {
            UrlBuilder url(base);
            url.setAdditionPath(path);
            EXPECT_EQ(url.buildString(), "h/a/b");
        }
    }

    GeoUrlBuilder url("old");
    url.setAdditionPath("path");
    url.addEmptyParam("gone");
    // Cleaning drops the base, the path and the parameters together, so nothing of "old/path?gone"
    // may show up below.
    url.clean("h");
    url.addIntParam("x", -5);
    url.addEmptyParam("y");
    url.addStringParam("s", "a b,c");
    url.addFloatParam("f", 0.25F, 1);
    url.addIntPairParam("size", 3, 4);
    url.addLonLatPairParam("rll", 37.5F, 55.25F, -1, 0);
    // 0.25 is exact in binary, so one decimal is a true tie and gives 0.2, not 0.3.
    EXPECT_EQ(url.buildString(), "h?x=-5&y&s=a b,c&f=0.2&size=3,4&rll=37.500000,55.250000~-1.000000,0.000000");
}

TEST(UrlCoder, EncodesAndDecodesForms)
{
    EXPECT_EQ(UrlCoder::urlEncodeString("a b&c+\xD1\x8F-_.!~*'()"), "a+b%26c%2B%D1%8F-_.!~*'()");
    EXPECT_EQ(UrlCoder::urlDecodeString("a+b%26%d1%8F"), "a b&\xD1\x8F");
    // Only the bad percent sign turns into a question mark; the characters after it are kept.
    // "%-1" must not pass as a signed number, and "%4" ends too early.
    EXPECT_EQ(UrlCoder::urlDecodeString("%zz%4z%-1%4"), "?zz?4z?-1?4");
    // A percent sign stays as it is here, so a value that is already encoded is not encoded twice.
    EXPECT_EQ(UrlCoder::protectValue("+03:00,%41 &#\n\x7F\xD1"), "+03:00,%41%20%26%23%0A%7F%D1");

    char buffer[6];
    // "a+%26" and its terminator fill the six bytes exactly.
    UrlEncode("a &", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "a+%26");
    // Source and target may be the same buffer, as decoded text is never longer than its coded
    // form.
    UrlDecode(buffer, buffer);
    EXPECT_STREQ(buffer, "a &");
    // "%26%26" would need seven bytes, and the result is then empty, not cut off.
    UrlEncode("&&", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(Base64, FollowsTheStandardAndSkipsWhatIsForeign)
{
    const auto decoded = [](std::string_view text) {
        const std::vector<unsigned char> bytes = Base64Coder::decode(text);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"}};
    for (const auto& [plain, coded] : pairs) {
        EXPECT_EQ(Base64Coder::encode(plain), coded);
        EXPECT_EQ(decoded(coded), plain);
    }
    // The space, the line break and the byte 0xFF are skipped. The last "YW" is an incomplete
    // group and adds nothing.
    EXPECT_EQ(decoded("YW J\nj\xFFYW"), "abc");
    // Here decoding ends at the '<'. Were it skipped, the x and the letters after it would add
    // more bytes.
    EXPECT_EQ(decoded("YWJj<x>YWJj"), "abc");
    // "Zm8=" gives "fo"; the padding still counts in the next group, so "abc" loses its last byte.
    EXPECT_EQ(decoded("Zm8=YWJj"), "foab") << "padding goes on counting";
}

TEST(DateTime, IsReadAsUtcInAnyTimeZone)
{
    // POSIX offsets are counted westward, so "ZONE-3" is three hours ahead of UTC.
    setenv("TZ", "ZONE-3", 1);
    tzset();
    constexpr int64_t MOMENT = 1374253509;
    const std::pair<DateTimeFormat, const char*> forms[] = {{DateTimeFormat::ISO_8601, "2013-07-19T17:05:09Z"},
                                                            {DateTimeFormat::COMPACT, "19072013:170509"}};
    for (const auto& [format, text] : forms) {
        EXPECT_EQ(formatDateTime(MOMENT, format, false), text);
        int64_t seconds = 0;
        EXPECT_TRUE(parseDateTime(text, format, seconds));
        // Twelve characters cut either form short. The failed call must leave the seconds alone,
        // as the next line checks.
        EXPECT_FALSE(parseDateTime(std::string(text, 12), format, seconds));
        EXPECT_EQ(seconds, MOMENT);
    }
    EXPECT_EQ(formatDateTime(MOMENT, DateTimeFormat::HOURS_MINUTES, true), "20:05");

    int64_t today = 0;
    EXPECT_TRUE(parseDateTime("07:30", DateTimeFormat::HOURS_MINUTES, today));
    EXPECT_EQ(today % 86400 / 60, 7 * 60 + 30);
    // A bare time of day is placed on the current date, not on the first day of the epoch.
    EXPECT_GT(today, MOMENT);
}

TEST(ProtoCRC, IsTheCrcOfTheDataMixedWithTheKey)
{
    constexpr uint32_t CRC_OF_ABC = 0x352441C2;
    EXPECT_EQ(ProtoCRC::calcBufferCRC("abc", ""), CRC_OF_ABC);
    // The key is repeated over the data and combined by exclusive or: 'A'^0x20 is 'a', 'c'^0x01 is
    // 'b', 'C'^0x20 is 'c'.
    EXPECT_EQ(ProtoCRC::calcBufferCRC("AcC", " \x01"), CRC_OF_ABC);
    EXPECT_EQ(ProtoCRC::calcBufferCRC("", "key"), 0u);
}

} // namespace
