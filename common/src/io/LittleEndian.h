#pragma once

#include <bit>
#include <cstring>

/// Fixed-width fields of stored and sent records, at any alignment. The caller sees to the bounds.
namespace IO {

static_assert(std::endian::native == std::endian::little, "a big-endian target has to swap bytes here");

template <class Value>
[[nodiscard]] Value loadLittleEndian(const unsigned char* field)
{
    Value value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

template <class Value>
void storeLittleEndian(unsigned char* field, Value value)
{
    std::memcpy(field, &value, sizeof value);
}

} // namespace IO
