/*
 * Measures points against pieces of a route in a plane whose origin is the point itself, so that
 * distances from it are plain vector lengths. Both piece functions project the two ends with
 * LLtoLocal, while metresBetween leaves the plane aside.
 */
#include "common/ext/orvik/routing/model/Utils.h"

#include "common/src/math/CoordConversion.h"

#include <algorithm>
#include <numbers>

namespace Orvik::Routing::Utils {

namespace {

constexpr double METRES_PER_DEGREE = 111319.49079327358;

/// In square metres. A shorter piece is a point.
constexpr double SHORTEST_PIECE_SQUARED = 1e-6;

} // namespace

Vertex2d LLtoLocal(const LatLon& origin, const LatLon& point)
{
    const double east = point.lon - origin.lon;
    const double north = point.lat - origin.lat;
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees north it is
    // about 55660 metres.
    return {std::cos(double{origin.lat} * std::numbers::pi / 180) * east * METRES_PER_DEGREE,
            north * METRES_PER_DEGREE};
}

double getDistanceFromPointProjectionToEndOfSegment(const LatLon& p, const LatLon& a, const LatLon& b)
{
    const Vertex2d end = LLtoLocal(p, b);
    const Vertex2d backward = LLtoLocal(p, a) - end;
    const double squaredLength = Math::dot(backward, backward);
    if (squaredLength < SHORTEST_PIECE_SQUARED)
        return 0;
    // The dot product is the piece's length times the distance of the foot from b. On a piece of
    // 10 metres with the foot 4 before b it is 40, and 40 / 10 gives 4. The clamp moves a foot
    // beyond an end to that end.
    return std::clamp(Math::dot(backward, -end), 0.0, squaredLength) / std::sqrt(squaredLength);
}

double squaredDistanseFromPointToSegment(const LatLon& p, const LatLon& a, const LatLon& b)
{
    const Vertex2d start = LLtoLocal(p, a);
    const Vertex2d end = LLtoLocal(p, b);
    const Vertex2d forward = end - start;
    const double toStart = Math::dot(start, start);
    const double squaredLength = Math::dot(forward, forward);
    if (squaredLength < SHORTEST_PIECE_SQUARED)
        return toStart;
    const double along = Math::dot(forward, -start);
    if (along < 0 || along > squaredLength)
        return std::min(toStart, Math::dot(end, end));
    // By Pythagoras: with the start 5 metres away, a length of 10 and along at 30, this is 25 -
    // 900 / 100 = 16, a distance of 4 metres.
    return toStart - along * along / squaredLength;
}

double signedAngle(const Vertex2d& from, const Vertex2d& to)
{
    return std::atan2(Math::cross(from, to), Math::dot(from, to));
}

float metresBetween(const LatLon& a, const LatLon& b)
{
    return CoordConversion::getDistance(a.lat, a.lon, b.lat, b.lon);
}

} // namespace Orvik::Routing::Utils
