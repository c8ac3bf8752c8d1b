#include "common/src/util/StringUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;
using Util::StringUtils;

TEST(StringUtils, SimplifiesOnlyTheStartOfAUrl)
{
    EXPECT_EQ(StringUtils::simplifyURL("http://www.shop.example/www."), "shop.example/www.");
    EXPECT_EQ(StringUtils::simplifyURL("www.http://shop"), "http://shop");
    EXPECT_EQ(StringUtils::simplifyURL("https://www.shop"), "https://www.shop");
}

TEST(StringUtils, ConvertsWindows1251BothWays)
{
    EXPECT_EQ(StringUtils::cp1251toUTF8("\xC0\xFE\xFF \xA8\xB8\x80\xBF\xB9 7"), "Аюя Ёё№ 7");
    EXPECT_EQ(StringUtils::utf8toCP1251("Аюя Ёё😀№ 7"), "\xC0\xFE\xFF \xA8\xB8\xB9 7");
    EXPECT_EQ(StringUtils::utf8toCP1251("up to\0here"sv), "up to");
}

TEST(StringUtils, EncodesTheWholeWindows1251CodePage)
{
    // The code page's bytes from 0x80 up, in order; it has no character for 0x98.
    const std::string upperHalf = "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
                                  "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (byte != 0x98)
            bytes += static_cast<char>(byte);
    }
    EXPECT_EQ(StringUtils::utf8toCP1251(upperHalf), bytes);

    // Latin letters with accents, other scripts and the C1 controls are not in it.
    for (const char* missing : {"é", "ÿ", "¡", "Ā", "ω", "\u0080", "\u0098", "\u009F", "\uFFFD"})
        EXPECT_EQ(StringUtils::utf8toCP1251(missing), "") << missing;
}

TEST(StringUtils, DropsInvalidUtf8)
{
    EXPECT_EQ(StringUtils::utf8toCP1251("x\xFFy\x80z\xE2\x84"), "xyz");
}

} // namespace
