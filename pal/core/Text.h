#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Java VM sets the process locale from the environment. Everything here ignores it: the decimal separator is a
// point, and the character classes are ASCII.

/// As `snprintf`.
[[gnu::format(printf, 3, 4)]] int kdSprintf_s(char* buffer, std::size_t size, const char* format, ...);
[[gnu::format(printf, 3, 0)]] int kdVsprintf_s(char* buffer, std::size_t size, const char* format, va_list args);

/// Returns the length of the text in the buffer.
int kdLtostr(char* buffer, std::size_t size, int number);

/// As `strtod` in the "C" locale, with the same end, `errno` and rounding; `kdStrtof` rounds that double to a float.
float kdStrtof(const char* text, char** end);
double kdStrtodVRL(const char* text, char** end);

/// The results saturate at 32 bits.
std::int32_t kdStrtol(const char* text, char** end, int base);
std::uint32_t kdStrtoul(const char* text, char** end, int base);

std::size_t kdStrnlen(const char* text, std::size_t max);

/// The bounded copies return 0, or KD_ENOSPC and leave the destination empty when the text does not fit.
int kdStrcpy_s(char* destination, std::size_t size, const char* source);
int kdStrncpy_s(char* destination, std::size_t size, const char* source, std::size_t count);
int kdStrncat_s(char* destination, std::size_t size, const char* source, std::size_t count);

namespace Text {

[[gnu::format(printf, 1, 2)]] std::string format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string vformat(const char* format, va_list args);

/// Each reads one number from the front of the text, as the matching `scanf` conversion would, and removes it together
/// with the white space before it. Without a number, the text stays as it is.
/// Integers saturate; a value that is not finite is no number.
std::optional<int> takeInt(std::string_view& text);
std::optional<std::int64_t> takeInt64(std::string_view& text);
std::optional<float> takeFloat(std::string_view& text);
std::optional<double> takeDouble(std::string_view& text);

/// The number that the text begins with; whatever follows it is ignored.
inline std::optional<int> parseInt(std::string_view text)
{
    return takeInt(text);
}

inline std::optional<std::int64_t> parseInt64(std::string_view text)
{
    return takeInt64(text);
}

inline std::optional<float> parseFloat(std::string_view text)
{
    return takeFloat(text);
}

inline std::optional<double> parseDouble(std::string_view text)
{
    return takeDouble(text);
}

constexpr bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view trim(std::string_view text);
std::string toLower(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// The longest start of a UTF-8 text that has at most `maxBytes` and does not end inside a character.
std::string_view prefixBetweenCharacters(std::string_view text, std::size_t maxBytes);

/// The pieces between separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator);

} // namespace Text
