/*
 * Builds strings for test fixtures by repeating or substituting text.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Testing {

inline std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

/// Replaces every occurrence, of which there must be one.
inline std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    if (text.find(from) == std::string::npos)
        throw std::logic_error("the fixture has no " + std::string(from));
    // Resumes after the inserted text, so that a replacement containing `from` is not replaced
    // again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace Testing
