#pragma once

#include "pal/vboost/unordered.h"
#include "pal/vboost/vboost.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Orvik {

/// 32 bits on every platform, so that a map is walked in the same order everywhere.
struct StringHash {
    std::size_t operator()(const std::string& text) const
    {
        constexpr uint32_t GOLDEN_RATIO = 0x9E3779B9;
        uint32_t hash = 0;
        for (const char byte : text)
            hash ^= static_cast<uint8_t>(byte) + GOLDEN_RATIO + (hash << 6) + (hash >> 2);
        return hash;
    }
};

using StringEqual = std::equal_to<std::string>;

template <class Value>
using StringMap = vboost::unordered_map<std::string, Value, StringHash, StringEqual>;

using StringToStringMap = StringMap<std::string>;

/// The value stored under `key`, or a default-constructed one.
template <class Value>
Value valueOrEmpty(const StringMap<Value>& map, const std::string& key)
{
    const auto found = map.find(key);
    return found != map.end() ? found->second : Value{};
}

} // namespace Orvik
