/*
 * Plain point and rectangle values that start at zero. A rectangle stores its edges, so its width
 * or height can be negative when they are swapped.
 */
#pragma once

namespace vboost {

template <class T>
struct point_base_t {
    T x{};
    T y{};

    bool operator==(const point_base_t&) const = default;
};

template <class T>
struct rect_base_t {
    T left{};
    T top{};
    T right{};
    T bottom{};

    [[nodiscard]] constexpr T width() const { return right - left; }
    [[nodiscard]] constexpr T height() const { return bottom - top; }

    bool operator==(const rect_base_t&) const = default;
};

} // namespace vboost
