#include "pal/core/Text.h"

#include "pal/core/Arithmetic.h"
#include "pal/core/Types.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

/// Puts the calling thread into the "C" locale for its own lifetime.
class PlainLocale {
public:
    PlainLocale() : previous_(uselocale(plain())) {}
    ~PlainLocale() { uselocale(previous_); }
    PlainLocale(const PlainLocale&) = delete;
    PlainLocale& operator=(const PlainLocale&) = delete;

private:
    static locale_t plain()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }

    locale_t previous_;
};

constexpr char lowerOf(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Skips what `scanf` accepts before a number and `from_chars` does not: white space and a plus sign.
std::string_view skipToNumber(std::string_view text)
{
    while (!text.empty() && Text::isSpace(text.front()))
        text.remove_prefix(1);
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

template <class Number>
std::optional<Number> takeNumber(std::string_view& text)
{
    const std::string_view digits = skipToNumber(text);
    const char* const last = digits.data() + digits.size();
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    if (error == std::errc::invalid_argument)
        return std::nullopt;

    if constexpr (std::is_integral_v<Number>) {
        if (error == std::errc::result_out_of_range)
            value = digits.front() == '-' ? std::numeric_limits<Number>::min() : std::numeric_limits<Number>::max();
    } else {
        // Out of range is either infinite or merely tiny; the C library tells which.
        if (error == std::errc::result_out_of_range)
            value = static_cast<Number>(kdStrtodVRL(std::string(digits.data(), end).c_str(), nullptr));
        if (!std::isfinite(value))
            return std::nullopt;
    }
    text = {end, last};
    return value;
}

/// A decimal number read without the C library, and where it ends.
struct Decimal {
    double value;
    const char* end;
};

/// The characters that a decimal number may hold; `from_chars` decides where among them the number ends. A table,
/// because a position list looks up every character of its coordinates.
constexpr std::array<bool, 256> DECIMAL_CHARACTERS = [] {
    std::array<bool, 256> characters{};
    for (const char c : std::string_view("0123456789.eE+-"))
        characters[static_cast<unsigned char>(c)] = true;
    return characters;
}();

constexpr bool mayBeInDecimal(char c)
{
    return DECIMAL_CHARACTERS[static_cast<unsigned char>(c)];
}

constexpr bool isHexPrefix(const char* text)
{
    return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

/// Digits, a point and digits, as coordinates are written, whose digits make an integer of at most 53 bits and which
/// has at most 22 decimals: that integer and the power of ten are both exact doubles, so one division, which rounds
/// correctly, gives the value that a full reading gives. Anything else, an exponent among it, is left to `from_chars`.
std::optional<Decimal> readShortDecimal(const char* lead, bool negative)
{
    constexpr int MOST_DIGITS = 19;
    constexpr std::uint64_t MOST_EXACT = std::uint64_t{1} << 53U;
    static constexpr std::array<double, 23> POWERS_OF_TEN = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
    };
    std::uint64_t digits = 0;
    const char* at = lead;
    for (; Text::isDigit(*at); ++at)
        digits = digits * 10 + static_cast<unsigned>(*at - '0');
    std::ptrdiff_t count = at - lead;
    std::ptrdiff_t decimals = 0;
    if (*at == '.') {
        const char* const point = at++;
        for (; Text::isDigit(*at); ++at)
            digits = digits * 10 + static_cast<unsigned>(*at - '0');
        decimals = at - point - 1;
        count += decimals;
    }
    if (count == 0 || count > MOST_DIGITS || digits > MOST_EXACT || decimals >= std::ssize(POWERS_OF_TEN) ||
        *at == 'e' || *at == 'E')
        return std::nullopt;
    const double value = static_cast<double>(digits) / POWERS_OF_TEN[static_cast<size_t>(decimals)];
    return Decimal{negative ? -value : value, at};
}

/// Reads a plain decimal number as `strtod` does in the "C" locale, but without its cost, which position lists pay once
/// a coordinate. Nothing where only the C library can decide: hexadecimal, infinities and NaNs, results beyond the
/// range or at the edge of the normal one and below it (where it may also set `errno`), and text that holds no number.
std::optional<Decimal> readDecimal(const char* text)
{
    const char* sign = text;
    while (Text::isSpace(*sign))
        ++sign;
    // from_chars takes a minus sign but no plus sign.
    const char* const first = *sign == '+' ? sign + 1 : sign;
    const char* const lead = *sign == '+' || *sign == '-' ? sign + 1 : sign;
    if (!(Text::isDigit(*lead) || *lead == '.') || isHexPrefix(lead))
        return std::nullopt;
    if (const std::optional<Decimal> decimal = readShortDecimal(lead, *sign == '-'))
        return decimal;

    const char* last = lead;
    while (mayBeInDecimal(*last))
        ++last;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || (value != 0 && std::fabs(value) <= std::numeric_limits<double>::min()))
        return std::nullopt;
    return Decimal{value, end};
}

int refuseCopy(char* destination, std::size_t size)
{
    if (size > 0)
        destination[0] = '\0';
    return KD_ENOSPC;
}

} // namespace

int kdSprintf_s(char* buffer, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = kdVsprintf_s(buffer, size, format, args);
    va_end(args);
    return length;
}

int kdVsprintf_s(char* buffer, std::size_t size, const char* format, va_list args)
{
    const PlainLocale locale;
    return std::vsnprintf(buffer, size, format, args);
}

int kdLtostr(char* buffer, std::size_t size, int number)
{
    kdSprintf_s(buffer, size, "%i", number);
    return static_cast<int>(kdStrnlen(buffer, size));
}

float kdStrtof(const char* text, char** end)
{
    return static_cast<float>(kdStrtodVRL(text, end));
}

double kdStrtodVRL(const char* text, char** end)
{
    if (const std::optional<Decimal> decimal = readDecimal(text)) {
        if (end)
            *end = const_cast<char*>(decimal->end);
        return decimal->value;
    }
    const PlainLocale locale;
    return std::strtod(text, end);
}

std::int32_t kdStrtol(const char* text, char** end, int base)
{
    const PlainLocale locale;
    return Pal::saturate<std::int32_t>(std::strtoll(text, end, base));
}

std::uint32_t kdStrtoul(const char* text, char** end, int base)
{
    const PlainLocale locale;
    const long long value = std::strtoll(text, end, base);
    // As in the C library, a minus sign negates the number in unsigned arithmetic.
    constexpr long long MAX = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value > MAX || value < -MAX ? MAX : value);
}

std::size_t kdStrnlen(const char* text, std::size_t max)
{
    return strnlen(text, max);
}

int kdStrcpy_s(char* destination, std::size_t size, const char* source)
{
    return kdStrncpy_s(destination, size, source, size);
}

int kdStrncpy_s(char* destination, std::size_t size, const char* source, std::size_t count)
{
    const std::size_t length = kdStrnlen(source, count);
    if (length >= size)
        return refuseCopy(destination, size);
    std::memmove(destination, source, length);
    destination[length] = '\0';
    return 0;
}

int kdStrncat_s(char* destination, std::size_t size, const char* source, std::size_t count)
{
    const std::size_t used = kdStrnlen(destination, size);
    return kdStrncpy_s(destination + used, size - used, source, count) == 0 ? 0 : refuseCopy(destination, size);
}

namespace Text {

std::string format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

std::string vformat(const char* format, va_list args)
{
    char usual[256];
    va_list firstTry;
    va_copy(firstTry, args);
    const auto length = Pal::saturate<std::size_t>(kdVsprintf_s(usual, sizeof usual, format, firstTry));
    va_end(firstTry);
    if (length < sizeof usual)
        return {usual, length};

    std::string text(length, '\0');
    kdVsprintf_s(text.data(), length + 1, format, args);
    return text;
}

std::optional<int> takeInt(std::string_view& text)
{
    return takeNumber<int>(text);
}

std::optional<std::int64_t> takeInt64(std::string_view& text)
{
    return takeNumber<std::int64_t>(text);
}

std::optional<float> takeFloat(std::string_view& text)
{
    return takeNumber<float>(text);
}

std::optional<double> takeDouble(std::string_view& text)
{
    return takeNumber<double>(text);
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string toLower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerOf);
    return lower;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lowerOf(x) == lowerOf(y); });
}

std::string_view prefixBetweenCharacters(std::string_view text, std::size_t maxBytes)
{
    constexpr unsigned char CONTINUATION_MASK = 0xC0;
    constexpr unsigned char CONTINUATION = 0x80;
    if (text.size() <= maxBytes)
        return text;
    std::size_t size = maxBytes;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & CONTINUATION_MASK) == CONTINUATION)
        --size;
    return text.substr(0, size);
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

} // namespace Text
