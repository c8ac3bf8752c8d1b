#include "common/src/util/StringUtils.h"

#include "pal/core/Text.h"

#include <utf8.h>

#include <array>
#include <cstdarg>
#include <iterator>

namespace Util {

namespace {

constexpr char32_t FIRST_NON_ASCII = 0x80;
constexpr char32_t LAST_PASSED_THROUGH = 0xFE;

/// A run of Windows-1251 bytes that stand for consecutive code points.
struct Run {
    char32_t firstByte;
    char32_t firstCode;
    char32_t count;
};

constexpr std::array<Run, 4> CP1251_RUNS = {
    {{0xC0, 0x0410, 64}, {0xA8, 0x0401, 1}, {0xB8, 0x0451, 1}, {0xB9, 0x2116, 1}}};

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
            const char32_t code = utf8::unchecked::next(next);
            if (code <= LAST_PASSED_THROUGH)
                converted += static_cast<char>(code);
            for (const Run& run : CP1251_RUNS) {
                if (code - run.firstCode < run.count)
                    converted += static_cast<char>(run.firstByte + (code - run.firstCode));
            }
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
