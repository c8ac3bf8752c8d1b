#include "common/src/util/UrlCoder.h"

#include "pal/core/Text.h"

#include <charconv>

namespace Util::UrlCoder {
namespace {

bool isUnreserved(char character)
{
    return Text::isLetter(character) || Text::isDigit(character) ||
           std::string_view("-_.!~*'()").find(character) != std::string::npos;
}

void appendEscaped(std::string& text, char character)
{
    constexpr const char* DIGITS = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(character);
    text += {'%', DIGITS[byte >> 4], DIGITS[byte & 0xF]};
}

bool parseHexPair(std::string_view digits, unsigned char& byte)
{
    const char* end = digits.data() + digits.size();
    return digits.size() == 2 && std::from_chars(digits.data(), end, byte, 16).ptr == end;
}

} // namespace

std::string urlEncodeString(std::string_view text)
{
    std::string encoded;
    for (const char character : text) {
        if (isUnreserved(character))
            encoded += character;
        else if (character == ' ')
            encoded += '+';
        else
            appendEscaped(encoded, character);
    }
    return encoded;
}

std::string protectValue(std::string_view text)
{
    std::string encoded;
    for (const char character : text) {
        if (character > ' ' && character <= '~' && character != '&' && character != '#')
            encoded += character;
        else
            appendEscaped(encoded, character);
    }
    return encoded;
}

std::string urlDecodeString(std::string_view text)
{
    std::string decoded;
    for (size_t at = 0; at < text.size(); ++at) {
        unsigned char byte = 0;
        if (text[at] != '%') {
            decoded += text[at] == '+' ? ' ' : text[at];
        } else if (parseHexPair(text.substr(at + 1, 2), byte)) {
            decoded += static_cast<char>(byte);
            at += 2;
        } else {
            decoded += '?';
        }
    }
    return decoded;
}

} // namespace Util::UrlCoder

void Util::UrlEncode(const char* in, char* out, unsigned size)
{
    kdStrcpy_s(out, size, UrlCoder::urlEncodeString(in).c_str());
}

void Util::UrlDecode(const char* in, char* out)
{
    const std::string decoded = UrlCoder::urlDecodeString(in);
    out[decoded.copy(out, decoded.size())] = '\0';
}
