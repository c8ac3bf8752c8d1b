#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace Pal {

/// Truncates toward zero. What does not fit gives the nearest value that does, and NaN gives 0.
template <std::integral To = int, std::floating_point From>
constexpr To saturate(From value)
{
    using Limits = std::numeric_limits<To>;
    if (value >= static_cast<From>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<From>(Limits::min()))
        return Limits::min();
    return value == value ? static_cast<To>(value) : To{0}; // NOLINT(misc-redundant-expression): a constexpr NaN test
}

template <std::integral To = int, std::integral From>
constexpr To saturate(From value)
{
    using Limits = std::numeric_limits<To>;
    if (std::cmp_greater(value, Limits::max()))
        return Limits::max();
    return std::cmp_less(value, Limits::min()) ? Limits::min() : static_cast<To>(value);
}

/// Sum, difference and product modulo 2^32, for the places where wrap-around is meant.
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrappingSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrappingMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace Pal
