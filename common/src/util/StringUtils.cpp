#include "common/src/util/StringUtils.h"

#include "pal/core/Text.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <iterator>
#include <optional>

namespace Util {

namespace {

constexpr char32_t FIRST_NON_ASCII = 0x80;
constexpr char32_t FIRST_CYRILLIC_LETTER_BYTE = 0xC0;
constexpr char32_t FIRST_CYRILLIC_LETTER = 0x0410;
constexpr char32_t CYRILLIC_LETTER_COUNT = 64;

/// A run of Windows-1251 bytes that stand for consecutive code points.
struct Run {
    char32_t firstByte;
    char32_t firstCode;
    char32_t count;
};

constexpr std::array<Run, 4> CP1251_RUNS = {{{FIRST_CYRILLIC_LETTER_BYTE, FIRST_CYRILLIC_LETTER, CYRILLIC_LETTER_COUNT},
                                             {0xA8, 0x0401, 1},
                                             {0xB8, 0x0451, 1},
                                             {0xB9, 0x2116, 1}}};

/// The characters of the Windows-1251 bytes 0x80 to 0xBF; the code page leaves 0x98 unassigned. From 0xC0 up the bytes
/// are the Russian alphabet, in order.
constexpr std::array<char16_t, 64> CP1251_PUNCTUATION_AND_LETTERS = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

/// The Windows-1251 byte of a character, if it has one.
std::optional<char> cp1251ByteOf(char32_t code)
{
    if (code < FIRST_NON_ASCII)
        return static_cast<char>(code);
    if (code - FIRST_CYRILLIC_LETTER < CYRILLIC_LETTER_COUNT)
        return static_cast<char>(FIRST_CYRILLIC_LETTER_BYTE + (code - FIRST_CYRILLIC_LETTER));
    const auto* found = std::find(CP1251_PUNCTUATION_AND_LETTERS.begin(), CP1251_PUNCTUATION_AND_LETTERS.end(), code);
    if (found == CP1251_PUNCTUATION_AND_LETTERS.end())
        return std::nullopt;
    return static_cast<char>(FIRST_NON_ASCII + (found - CP1251_PUNCTUATION_AND_LETTERS.begin()));
}

} // namespace

std::string StringUtils::simplifyURL(std::string_view url)
{
    for (const std::string_view prefix : {"http://", "www."}) {
        if (url.starts_with(prefix))
            url.remove_prefix(prefix.size());
    }
    return std::string(url);
}

std::string StringUtils::cp1251toUTF8(std::string_view text)
{
    std::string converted;
    for (const char character : text) {
        const char32_t byte = static_cast<unsigned char>(character);
        if (byte < FIRST_NON_ASCII)
            converted += character;
        for (const Run& run : CP1251_RUNS) {
            if (byte - run.firstByte < run.count)
                utf8::unchecked::append(run.firstCode + (byte - run.firstByte), std::back_inserter(converted));
        }
    }
    return converted;
}

std::string StringUtils::utf8toCP1251(std::string_view text)
{
    std::string converted;
    text = text.substr(0, text.find('\0'));
    for (auto next = text.begin(); next != text.end();) {
        const auto validEnd = utf8::find_invalid(next, text.end());
        while (next != validEnd) {
            if (const std::optional<char> byte = cp1251ByteOf(utf8::unchecked::next(next)))
                converted += *byte;
        }
        if (next != text.end())
            ++next;
    }
    return converted;
}

std::string StringUtils::format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = Text::vformat(format, arguments);
    va_end(arguments);
    return text;
}

} // namespace Util
