#include "common/src/math/Quat.h"

#include <cmath>

namespace {

/// Rotations closer than this are interpolated linearly, since the sine of their angle is too small to divide by.
constexpr float SLERP_THRESHOLD = 1e-5F;

Vertex4f components(const Quat& q)
{
    return {q.getV(), q.w};
}

Quat fromComponents(const Vertex4f& v)
{
    return {v.xyz(), v.w};
}

Quat rotationOf(const Matrix& m)
{
    const auto at = [&m](int row, int column) { return m[4 * row + column]; };

    if (const float trace = at(0, 0) + at(1, 1) + at(2, 2); trace > 0) {
        const float root = std::sqrt(trace + 1);
        return {Vertex3f(at(1, 2) - at(2, 1), at(2, 0) - at(0, 2), at(0, 1) - at(1, 0)) * (0.5F / root), root / 2};
    }

    int i = at(1, 1) > at(0, 0) ? 1 : 0;
    if (at(2, 2) > at(i, i))
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    const float root = std::sqrt(at(i, i) - (at(j, j) + at(k, k)) + 1);
    const float factor = root == 0 ? 0 : 0.5F / root;
    Vertex3f v;
    v[i] = root / 2;
    v[j] = (at(i, j) + at(j, i)) * factor;
    v[k] = (at(i, k) + at(k, i)) * factor;
    return {v, (at(j, k) - at(k, j)) * factor};
}

} // namespace

Quat::Quat(const Matrix& m) : Quat(rotationOf(m)) {}

Quat Quat::fromAxisAngle(const Vertex3f& axis, float angleRadians)
{
    return {axis * std::sin(angleRadians / 2), std::cos(angleRadians / 2)};
}

Quat Quat::operator*(const Quat& next) const
{
    return {getV() * next.w + next.getV() * w + Math::cross(next.getV(), getV()),
            w * next.w - Math::dot(getV(), next.getV())};
}

Quat Quat::getNormalized() const
{
    return fromComponents(Math::normalized(components(*this)));
}

Quat Quat::slerp(const Quat& target, float t) const
{
    const Vertex4f from = components(*this);
    Vertex4f to = components(target);
    float cosine = Math::dot(from, to);
    if (cosine < 0) {
        to = -to;
        cosine = -cosine;
    }
    if (1.0 - cosine <= SLERP_THRESHOLD)
        return fromComponents(from * (1 - t) + to * t);

    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return fromComponents(from * (std::sin((1 - t) * angle) / sine) + to * (std::sin(t * angle) / sine));
}

Matrix Quat::toMatrix() const
{
    // clang-format off
    return {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
            2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
            2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
            0,                       0,                       0,                       1};
    // clang-format on
}
