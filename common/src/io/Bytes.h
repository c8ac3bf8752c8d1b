/*
 * Converts between text and unsigned bytes: asBytes() and asText() view the caller's memory, which
 * must outlive the result, whereas toBytes() makes a copy.
 */
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace IO {

using Bytes = std::vector<unsigned char>;
using ByteSpan = std::span<const unsigned char>;

inline ByteSpan asBytes(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

inline std::string_view asText(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes toBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

} // namespace IO
