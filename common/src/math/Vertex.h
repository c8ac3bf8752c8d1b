#pragma once

#include <cmath>
#include <concepts>
#include <type_traits>

/// A point or vector of two to four components. Sums and differences of integer vertices wrap around, as the map plane
/// does at the 180th meridian.
template <int N, typename T>
struct Vertex;

template <typename T>
struct Vertex<2, T> {
    T x{};
    T y{};

    constexpr Vertex() = default;
    constexpr Vertex(T newX, T newY) : x(newX), y(newY) {}

    constexpr T& operator[](int i) { return i == 0 ? x : y; }
    constexpr T operator[](int i) const { return i == 0 ? x : y; }
    constexpr bool operator==(const Vertex&) const = default;
};

template <typename T>
struct Vertex<3, T> {
    T x{};
    T y{};
    T z{};

    constexpr Vertex() = default;
    constexpr Vertex(T newX, T newY, T newZ) : x(newX), y(newY), z(newZ) {}
    constexpr Vertex(const Vertex<2, T>& xy, T newZ) : x(xy.x), y(xy.y), z(newZ) {}

    [[nodiscard]] constexpr Vertex<2, T> xy() const { return {x, y}; }

    constexpr T& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    constexpr T operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    constexpr bool operator==(const Vertex&) const = default;
};

template <typename T>
struct Vertex<4, T> {
    T x{};
    T y{};
    T z{};
    T w{};

    constexpr Vertex() = default;
    constexpr Vertex(T newX, T newY, T newZ, T newW) : x(newX), y(newY), z(newZ), w(newW) {}
    constexpr Vertex(const Vertex<3, T>& xyz, T newW) : x(xyz.x), y(xyz.y), z(xyz.z), w(newW) {}

    [[nodiscard]] constexpr Vertex<3, T> xyz() const { return {x, y, z}; }

    constexpr T& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr T operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr bool operator==(const Vertex&) const = default;
};

using Vertex2i = Vertex<2, int>;
using Vertex2f = Vertex<2, float>;
using Vertex2d = Vertex<2, double>;
using Vertex3f = Vertex<3, float>;
using Vertex4f = Vertex<4, float>;

namespace Math::Detail {

template <typename T>
constexpr auto wrapping(T value)
{
    if constexpr (std::is_integral_v<T>)
        return static_cast<std::make_unsigned_t<T>>(value);
    else
        return value;
}

} // namespace Math::Detail

template <int N, typename T>
constexpr Vertex<N, T> operator+(Vertex<N, T> a, const Vertex<N, T>& b)
{
    for (int i = 0; i < N; ++i)
        a[i] = static_cast<T>(Math::Detail::wrapping(a[i]) + Math::Detail::wrapping(b[i]));
    return a;
}

template <int N, typename T>
constexpr Vertex<N, T> operator-(Vertex<N, T> a, const Vertex<N, T>& b)
{
    for (int i = 0; i < N; ++i)
        a[i] = static_cast<T>(Math::Detail::wrapping(a[i]) - Math::Detail::wrapping(b[i]));
    return a;
}

template <int N, typename T>
constexpr Vertex<N, T> operator-(const Vertex<N, T>& v)
{
    return Vertex<N, T>() - v;
}

template <int N, typename T>
constexpr Vertex<N, T> operator*(Vertex<N, T> v, std::type_identity_t<T> factor)
{
    for (int i = 0; i < N; ++i)
        v[i] *= factor;
    return v;
}

template <int N, typename T>
constexpr Vertex<N, T> operator/(Vertex<N, T> v, std::type_identity_t<T> divisor)
{
    for (int i = 0; i < N; ++i)
        v[i] /= divisor;
    return v;
}

template <int N, typename T>
constexpr Vertex<N, T>& operator+=(Vertex<N, T>& a, const Vertex<N, T>& b)
{
    return a = a + b;
}

template <int N, typename T>
constexpr Vertex<N, T>& operator-=(Vertex<N, T>& a, const Vertex<N, T>& b)
{
    return a = a - b;
}

namespace Math {

/// Converts each component to a floating-point type.
template <std::floating_point To = float, int N, typename From>
constexpr Vertex<N, To> toFloat(const Vertex<N, From>& v)
{
    Vertex<N, To> converted;
    for (int i = 0; i < N; ++i)
        converted[i] = static_cast<To>(v[i]);
    return converted;
}

template <int N, std::floating_point T>
constexpr T dot(const Vertex<N, T>& a, const Vertex<N, T>& b)
{
    T sum = 0;
    for (int i = 0; i < N; ++i)
        sum += a[i] * b[i];
    return sum;
}

template <std::floating_point T>
constexpr T cross(const Vertex<2, T>& a, const Vertex<2, T>& b)
{
    return a.x * b.y - a.y * b.x;
}

template <std::floating_point T>
constexpr Vertex<3, T> cross(const Vertex<3, T>& a, const Vertex<3, T>& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <int N, std::floating_point T>
T length(const Vertex<N, T>& v)
{
    return std::sqrt(dot(v, v));
}

/// The zero vector stays as it is.
template <int N, std::floating_point T>
Vertex<N, T> normalized(const Vertex<N, T>& v)
{
    const T size = length(v);
    return size == 0 ? v : v / size;
}

} // namespace Math
