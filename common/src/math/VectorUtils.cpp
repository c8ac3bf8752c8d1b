#include "common/src/math/VectorUtils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float DEGENERATE_BELOW = 0.001F;

Vertex3f sideways(const Vertex3f& from, const Vertex3f& to, float width)
{
    const Vertex3f direction = Math::normalized(to - from);
    return Vertex3f(direction.y, -direction.x, 0) * width;
}

Vertex3f mitre(const Vertex3f& previous, const Vertex3f& joint, const Vertex3f& next, float width)
{
    const Vertex3f incoming = sideways(previous, joint, width);
    const Vertex3f bisector = (incoming + sideways(joint, next, width)) / 2;
    Vertex3f corner;
    if (VectorUtils::intersectLines(previous + incoming, joint + incoming, joint, joint + bisector, corner))
        return corner - joint;
    return bisector;
}

} // namespace

bool VectorUtils::intersectSegments(const Vertex2f& a1, const Vertex2f& a2, const Vertex2f& b1, const Vertex2f& b2,
                                    Vertex2f& out)
{
    const Vertex2f a = a2 - a1;
    const Vertex2f b = b2 - b1;
    const float divisor = Math::cross(a, b);
    if (divisor == 0)
        return false;
    const float alongA = Math::cross(b, a1 - b1) / divisor;
    const float alongB = Math::cross(a, a1 - b1) / divisor;
    if (alongA < 0 || alongA > 1 || alongB < 0 || alongB > 1)
        return false;
    out = a1 + a * alongA;
    return true;
}

bool VectorUtils::intersectLines(const Vertex3f& p1, const Vertex3f& p2, const Vertex3f& p3, const Vertex3f& p4,
                                 Vertex3f& out)
{
    using Math::dot;
    const Vertex3f a = p2 - p1;
    const Vertex3f b = p4 - p3;
    if (Math::length(a) < DEGENERATE_BELOW || Math::length(b) < DEGENERATE_BELOW)
        return false;
    const float divisor = dot(a, a) * dot(b, b) - dot(a, b) * dot(a, b);
    if (divisor * divisor < DEGENERATE_BELOW)
        return false;
    const Vertex3f between = p1 - p3;
    out = p1 + a * ((dot(between, b) * dot(a, b) - dot(between, a) * dot(b, b)) / divisor);
    return true;
}

void VectorUtils::createLinearSquareStrip(std::span<const Vertex3f> points, int first, int last,
                                          std::span<Vertex3f> out, float width)
{
    if (first >= last)
        return;
    for (int i = first; i <= last; ++i) {
        const Vertex3f offset = i == first  ? sideways(points[i], points[i + 1], width)
                                : i == last ? sideways(points[i - 1], points[i], width)
                                            : mitre(points[i - 1], points[i], points[i + 1], width);
        const std::size_t pair = 2 * static_cast<std::size_t>(i);
        out[pair] = points[i] - offset;
        out[pair + 1] = points[i] + offset;
    }
}

float VectorUtils::getTriangleSquare(const Vertex2f& a, const Vertex2f& b, const Vertex2f& c)
{
    return std::abs(Math::cross(a - b, c - b)) / 2;
}

bool VectorUtils::canRectIntersectWithSegment(const Vertex2i& min, const Vertex2i& max, const Vertex2i& s1,
                                              const Vertex2i& s2)
{
    return std::max(s1.x, s2.x) >= min.x && std::max(s1.y, s2.y) >= min.y && std::min(s1.x, s2.x) <= max.x &&
           std::min(s1.y, s2.y) <= max.y;
}
