#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace Util {

/// The enumerator whose value is the position of `word` in `words`.
template <class Enum>
std::optional<Enum> enumForWord(std::span<const std::string_view> words, std::string_view word)
{
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == word)
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace Util
