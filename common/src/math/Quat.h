#pragma once

#include "common/src/math/Matrix.h"
#include "common/src/math/Vertex.h"

/// A rotation. As with `Matrix`, `a * b` applies `a` first.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quat() = default;
    constexpr Quat(float newX, float newY, float newZ, float newW) : x(newX), y(newY), z(newZ), w(newW) {}
    constexpr Quat(const Vertex3f& v, float newW) : x(v.x), y(v.y), z(v.z), w(newW) {}

    /// The rotation in the matrix's 3 x 3 part.
    explicit Quat(const Matrix& m);

    /// The axis must be of unit length.
    static Quat fromAxisAngle(const Vertex3f& axis, float angleRadians);

    Quat operator*(const Quat& next) const;
    Quat& operator*=(const Quat& next) { return *this = *this * next; }

    /// The inverse rotation of a unit quaternion.
    Quat operator-() const { return {x, y, z, -w}; }

    [[nodiscard]] Vertex3f getV() const { return {x, y, z}; }
    [[nodiscard]] Quat getNormalized() const;

    /// Interpolates along the shorter arc; the result is not normalised.
    [[nodiscard]] Quat slerp(const Quat& target, float t) const;
    [[nodiscard]] Matrix toMatrix() const;
};
