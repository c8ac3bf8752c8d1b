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
    EXPECT_EQ(StringUtils::utf8toCP1251("Аюя Ёё€ÿ😀№ é"), "\xC0\xFE\xFF \xA8\xB8\xB9 \xE9");
    EXPECT_EQ(StringUtils::utf8toCP1251("up to\0here"sv), "up to");
}

TEST(StringUtils, DropsInvalidUtf8)
{
    EXPECT_EQ(StringUtils::utf8toCP1251("x\xFFy\x80z\xE2\x84"), "xyz");
}

} // namespace
