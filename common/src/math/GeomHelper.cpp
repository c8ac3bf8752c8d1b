/*
 * Computes bounds, lengths, directions and nearest places for integer polylines. Differences of
 * plane points can exceed an int, so the work is done in 64-bit `Wide` vectors and cut back to int
 * at the end. Lengths are rounded per segment in one shared way, so a distance returned by the
 * nearest-point `match` can be fed to the `match` that takes a distance. Floats are used for
 * projections and angles, on coordinates taken relative to a nearby point.
 */
#include "common/src/math/GeomHelper.h"

#include "common/src/math/Math.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Util {

namespace {

using Pal::saturate;
using Wide = Vertex<2, std::int64_t>;

Vertex2i narrow(const Wide& v)
{
    return {saturate(v.x), saturate(v.y)};
}

Wide widen(const Vertex2i& v)
{
    return {v.x, v.y};
}

/// Each component is cut to the int range first, so that the sum always fits.
std::int64_t squaredLength(const Wide& v)
{
    // Two squares of the largest int add up to just under 2^63, so the sum stays within 64 bits.
    const std::int64_t x = saturate(std::abs(v.x));
    const std::int64_t y = saturate(std::abs(v.y));
    return x * x + y * y;
}

int roundedLength(const Wide& v)
{
    return saturate(Math::sqrt(squaredLength(v)));
}

void extend(BoundingRect& rect, const Vertex2i& point)
{
    rect.min = {std::min(rect.min.x, point.x), std::min(rect.min.y, point.y)};
    rect.max = {std::max(rect.max.x, point.x), std::max(rect.max.y, point.y)};
}

/// The first points with the smallest and with the largest coordinate on an axis.
struct Extremes {
    Wide low;
    Wide high;

    // Needs at least one point, since the iterators are dereferenced at once; the caller returns
    // early for an empty polyline.
    Extremes(GeomHelper::Points points, int axis)
    {
        const auto less = [axis](const Vertex2i& a, const Vertex2i& b) { return a[axis] < b[axis]; };
        low = widen(*std::min_element(points.begin(), points.end(), less));
        high = widen(*std::max_element(points.begin(), points.end(), less));
    }

    [[nodiscard]] std::int64_t squaredSpan() const { return squaredLength(high - low); }
};

/// The least whole number at or above the square root.
std::int64_t ceilingOfSqrt(std::int64_t a)
{
    const std::int64_t nearest = Math::sqrt(a);
    // For 10 the root comes out as 3, whose square falls short, so the result is 4. A radius
    // rounded down instead could leave part of a circle outside.
    return nearest * nearest >= a ? nearest : nearest + 1;
}

bool holds(const BoundingCircle& outer, const BoundingCircle& inner)
{
    const std::int64_t spare = std::int64_t{outer.radius} - inner.radius;
    // The sign is tested first because squaring would hide a negative difference. Touching from
    // inside counts: radius 10 holds radius 4 at a distance of 6, as 36 <= 36.
    return spare >= 0 && squaredLength(Wide(inner.x, inner.y) - Wide(outer.x, outer.y)) <= spare * spare;
}

/// The smallest circle that holds both: its diameter runs through both centres, from the far side of one circle to
/// the far side of the other. Its centre is rounded, and its radius grows to make up for that.
BoundingCircle merge(const BoundingCircle& a, const BoundingCircle& b)
{
    if (holds(a, b))
        return a;
    if (holds(b, a))
        return b;
    const Wide between = Wide(b.x, b.y) - Wide(a.x, a.y);
    const double distance = std::sqrt(static_cast<double>(squaredLength(between)));
    // How far the new centre lies from `a` towards `b`. The distance is not zero here, because of
    // two circles with one centre the larger holds the other. With radius 2 at x = 0 and radius 4
    // at x = 10 the share is 0.6, which puts the centre at 6 with radius 8.
    const double share = ((distance + b.radius - a.radius) / 2) / distance;
    const Wide centre(a.x + std::llround(static_cast<double>(between.x) * share),
                      a.y + std::llround(static_cast<double>(between.y) * share));
    std::int64_t radius = 0;
    // Measured again from the rounded centre, so that the radius covers the shift that rounding
    // caused.
    for (const BoundingCircle& circle : {a, b})
        radius = std::max(radius, ceilingOfSqrt(squaredLength(Wide(circle.x, circle.y) - centre)) + circle.radius);
    return {saturate(centre.x), saturate(centre.y), saturate(radius)};
}

template <typename T>
bool isWithinLoop(const Vertex<2, T>& p, std::span<const Vertex<2, T>> polygon)
{
    float previousSide = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // The remainder joins the last point back to the first, so the loop need not repeat its
        // first point.
        const Vertex<2, T>& next = polygon[(i + 1) % polygon.size()];
        const float side = Math::cross(Math::toFloat(p - polygon[i]), Math::toFloat(next - polygon[i]));
        // The sign tells on which side of the edge the point lies. Only a change between
        // consecutive edges matters, so the loop may wind either way.
        if (side * previousSide < 0)
            return false;
        previousSide = side;
    }
    return true;
}

} // namespace

BoundingRect GeomHelper::calcPolylineBoundingRect(Points points)
{
    if (points.empty())
        return {};
    // Starts from a real point; starting from a default rectangle would pull the origin into the
    // bounds.
    BoundingRect bounds{points.front(), points.front()};
    for (const Vertex2i& point : points)
        extend(bounds, point);
    return bounds;
}

BoundingRect GeomHelper::mergeBoundingRects(std::span<const BoundingRect> rects)
{
    if (rects.empty())
        return {};
    BoundingRect bounds = rects.front();
    for (const BoundingRect& rect : rects) {
        extend(bounds, rect.min);
        extend(bounds, rect.max);
    }
    return bounds;
}

BoundingCircle GeomHelper::mergeBoundingCircles(std::span<const BoundingCircle> circles)
{
    if (circles.empty())
        return {};
    // Folds the circles in one by one, so with three or more the result can depend on their order
    // and need not be the smallest.
    BoundingCircle bounds = circles.front();
    for (const BoundingCircle& circle : circles.subspan(1))
        bounds = merge(bounds, circle);
    return bounds;
}

BoundingCircle GeomHelper::calcPolylineBoundingCircle(Points points)
{
    if (points.empty())
        return {};
    const Extremes alongX(points, 0);
    const Extremes alongY(points, 1);
    // The first guess spans the wider of the two extreme pairs, with x winning a tie. A better
    // guess means fewer and smaller corrections in the loop below.
    const Extremes& widest = alongY.squaredSpan() > alongX.squaredSpan() ? alongY : alongX;

    Wide centre = widest.low + (widest.high - widest.low) / 2;
    std::int64_t squaredRadius = squaredLength(widest.high - centre);
    std::int64_t radius = Math::sqrt(squaredRadius);
    for (const Vertex2i& point : points) {
        const Wide outward = widen(point) - centre;
        if (squaredLength(outward) <= squaredRadius)
            continue;
        const std::int64_t distance = Math::sqrt(squaredLength(outward));
        // Grows the circle just enough to reach the point while keeping its far side in place.
        // With radius 10 and a point 20 away, the radius becomes 15 and the centre moves 5
        // outward, covering -10 to 20.
        radius = (radius + distance) / 2;
        squaredRadius = radius * radius;
        // The distance is at least 1 here, because the point lies outside a circle of radius 0 or
        // more. Multiplying before dividing keeps the fraction that integer division would lose.
        centre += outward * (distance - radius) / distance;
    }
    return {saturate(centre.x), saturate(centre.y), saturate(radius)};
}

int GeomHelper::getSegmentLength(const Vertex2i& from, const Vertex2i& to)
{
    return roundedLength(widen(to) - widen(from));
}

float GeomHelper::getSegmentDirection(const Vertex2i& from, const Vertex2i& to)
{
    const Wide step = widen(to) - widen(from);
    // Swapped arguments and a negated y make north 0 and angles clockwise: a step of (1, 0) gives
    // 90 and (0, 1), which is south, gives 180. Equal points give 0.
    const float degrees =
        std::atan2(static_cast<float>(step.x), static_cast<float>(-step.y)) * Math::DEGREES_PER_RADIAN;
    // A tiny negative angle plus 360 can round to exactly 360, which the remainder turns into 0 to
    // keep the range half open.
    return degrees < 0 ? std::fmod(degrees + 360, 360.0F) : degrees;
}

int GeomHelper::getPolylineLength(Points points, int from, int to)
{
    const int count = static_cast<int>(points.size());
    const int end = to < 0 ? count : std::min(to, count);
    std::int64_t length = 0;
    // A segment counts only if both its ends lie in the range, so `from` 1 and `to` 3 measure just
    // the one between points 1 and 2.
    for (int i = std::max(from, 0); i < end - 1; ++i)
        length += getSegmentLength(points[i], points[i + 1]);
    return saturate(length);
}

MatchResult GeomHelper::match(Points points, int distance)
{
    if (points.size() < 2)
        return {.point = points.empty() ? Vertex2i() : points.front(), .offset = 0};

    distance = std::max(distance, 0);
    std::int64_t start = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vertex2i& from = points[i - 1];
        const Vertex2i& to = points[i];
        const std::int64_t length = getSegmentLength(from, to);
        // A distance that falls exactly on a corner matches the segment ending there, so the
        // direction is that of the earlier segment.
        if (const std::int64_t into = distance - start; into <= length) {
            // A weighted mean of the ends: from x = 100 to 200 with `into` 50 it gives (100 * 50 +
            // 200 * 50) / 100 = 150. Segments of length 0 would divide by zero and return their
            // start.
            const Vertex2i point =
                length == 0 ? from : narrow((widen(from) * (length - into) + widen(to) * into) / length);
            return {.point = point, .direction = getSegmentDirection(from, to), .distance = distance, .offset = 0};
        }
        start += length;
    }
    // The distance lies past the end, so the last point is returned with the polyline's own length
    // in place of the requested one.
    return {.point = points.back(),
            .direction = getSegmentDirection(points[points.size() - 2], points.back()),
            .distance = saturate(start),
            .offset = 0};
}

MatchResult GeomHelper::match(Points points, const Vertex2i& p, int& totalLength)
{
    MatchResult best;
    std::int64_t start = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Relative to the segment's start, where floats are still precise enough.
        const Wide origin = widen(points[i - 1]);
        const Wide query = widen(p) - origin;
        const Wide segment = widen(points[i]) - origin;
        const auto pointAt = [&segment](float t) { return widen(Math::truncated(Math::toFloat(segment) * t)); };

        const int length = roundedLength(segment);
        const float onLine = getNearestPoint({}, Math::toFloat(segment), Math::toFloat(query));
        const float onSegment = std::clamp(onLine, 0.0F, 1.0F);
        const Wide candidate = pointAt(onSegment);
        // A strict comparison keeps the earliest of equally near places. For the segment (0, 0) to
        // (100, 0) and the query (130, 40), the place is (100, 0), `offset` is 50 and `lineOffset`
        // is 40.
        if (const int offset = roundedLength(query - candidate); offset < best.offset) {
            best = {.point = narrow(origin + candidate),
                    .direction = getSegmentDirection(points[i - 1], points[i]),
                    .distance = saturate(start + saturate(onSegment * static_cast<float>(length))),
                    .offset = offset,
                    .lineOffset = roundedLength(query - pointAt(onLine))};
        }
        start += length;
    }
    // Set even when there are too few points, in which case it is 0.
    totalLength = saturate(start);
    return best;
}

MatchResult GeomHelper::match(Points points, const Vertex2i& p)
{
    int totalLength = 0;
    return match(points, p, totalLength);
}

float GeomHelper::getNearestPoint(const Vertex2f& a, const Vertex2f& b, const Vertex2f& p)
{
    const Vertex2f line = b - a;
    const float lengthSquared = Math::dot(line, line);
    // The projection as a share of the line: from (0, 0) to (10, 0), the point (15, 3) gives 150 /
    // 100 = 1.5. A line without length gives 0, which stands for `a`, instead of NaN.
    return lengthSquared == 0 ? 0 : Math::dot(line, p - a) / lengthSquared;
}

bool GeomHelper::isPointWithinPolygonLoop(const Vertex2i& p, Points polygon)
{
    return isWithinLoop(p, polygon);
}

bool GeomHelper::isPointWithinPolygonLoop(const Vertex2f& p, std::span<const Vertex2f> polygon)
{
    return isWithinLoop(p, polygon);
}

} // namespace Util
