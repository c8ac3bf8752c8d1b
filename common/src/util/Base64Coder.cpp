#include "common/src/util/Base64Coder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Util::Base64Coder {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char PADDING = '=';
constexpr uint8_t FOREIGN = 0xFF;
constexpr size_t GROUP_BYTES = 3;
constexpr size_t GROUP_CHARACTERS = 4;

constexpr std::array<uint8_t, 256> VALUES = [] {
    std::array<uint8_t, 256> values{};
    values.fill(FOREIGN);
    for (size_t value = 0; value < ALPHABET.size(); ++value)
        values[static_cast<unsigned char>(ALPHABET[value])] = static_cast<uint8_t>(value);
    values[PADDING] = 0;
    return values;
}();

} // namespace

std::string encode(std::span<const unsigned char> bytes)
{
    std::string text;
    text.reserve((bytes.size() / GROUP_BYTES + 1) * GROUP_CHARACTERS);
    for (size_t at = 0; at < bytes.size(); at += GROUP_BYTES) {
        const size_t count = std::min(GROUP_BYTES, bytes.size() - at);
        uint32_t group = 0;
        for (size_t i = 0; i < count; ++i)
            group |= uint32_t{bytes[at + i]} << (16 - 8 * i);
        for (size_t i = 0; i < GROUP_CHARACTERS; ++i)
            text += i <= count ? ALPHABET[(group >> (18 - 6 * i)) & 0x3F] : PADDING;
    }
    return text;
}

std::string encode(std::string_view text)
{
    return encode(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

std::vector<unsigned char> decode(std::string_view text)
{
    std::vector<unsigned char> bytes;
    uint32_t group = 0;
    size_t characters = 0;
    size_t padding = 0;
    for (const char character : text.substr(0, text.find('<'))) {
        const uint8_t value = VALUES[static_cast<unsigned char>(character)];
        if (value == FOREIGN)
            continue;
        padding += character == PADDING ? 1 : 0;
        group = (group << 6) | value;
        if (++characters % GROUP_CHARACTERS == 0) {
            for (size_t i = 0; i < GROUP_BYTES - std::min(padding, GROUP_BYTES - 1); ++i)
                bytes.push_back(static_cast<unsigned char>(group >> (16 - 8 * i)));
        }
    }
    return bytes;
}

} // namespace Util::Base64Coder
