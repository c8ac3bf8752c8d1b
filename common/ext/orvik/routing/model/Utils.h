#pragma once

#include "common/src/math/LatLon.h"
#include "common/src/math/Vertex.h"

/// Geometry over short distances, in a flat plane of metres: x to the east, y to the north.
namespace Orvik::Routing::Utils {

/// The offset of `point` from `origin`.
Vertex2d LLtoLocal(const LatLon& origin, const LatLon& point);

/// Along the piece a-b, from the foot of `p` to `b`; never more than the piece is long.
double getDistanceFromPointProjectionToEndOfSegment(const LatLon& p, const LatLon& a, const LatLon& b);

double squaredDistanseFromPointToSegment(const LatLon& p, const LatLon& a, const LatLon& b);

/// Radians from one direction to another, positive to the left.
double signedAngle(const Vertex2d& from, const Vertex2d& to);

/// On the ellipsoid.
float metresBetween(const LatLon& a, const LatLon& b);

} // namespace Orvik::Routing::Utils
