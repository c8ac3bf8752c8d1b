#pragma once

#include "common/src/math/Vertex.h"

#include <limits>
#include <span>

namespace Util {

struct BoundingRect {
    Vertex2i min;
    Vertex2i max;

    bool operator==(const BoundingRect&) const = default;
};

struct BoundingCircle {
    int x = 0;
    int y = 0;
    int radius = 0;

    bool operator==(const BoundingCircle&) const = default;
};

/// A place on a polyline.
struct MatchResult {
    Vertex2i point;
    float direction = 0;                          ///< Of its segment: degrees clockwise from north, in [0, 360).
    int distance = 0;                             ///< Along the polyline.
    int offset = std::numeric_limits<int>::max(); ///< From the query point.
    int lineOffset = 0;                           ///< From the query point to the segment's unbounded line.
};

/// Measures and walks polylines of the map plane. Lengths are in plane units, rounded segment by segment, and saturate.
/// Too few points give the default result.
class GeomHelper {
public:
    using Points = std::span<const Vertex2i>;

    static BoundingRect calcPolylineBoundingRect(Points points);
    static BoundingRect mergeBoundingRects(std::span<const BoundingRect> rects);
    static BoundingCircle calcPolylineBoundingCircle(Points points);

    /// A circle that holds every one of the circles, each circle of the map plane whole: for two it is the smallest,
    /// up to rounding to whole units. No circles give the empty one.
    static BoundingCircle mergeBoundingCircles(std::span<const BoundingCircle> circles);

    static int getSegmentLength(const Vertex2i& from, const Vertex2i& to);

    /// Degrees clockwise from north, in [0, 360).
    static float getSegmentDirection(const Vertex2i& from, const Vertex2i& to);

    /// The length through the points [from, to); a `to` of -1 is the end.
    static int getPolylineLength(Points points, int from = 0, int to = -1);

    /// The place at a distance along the polyline, held within its ends.
    static MatchResult match(Points points, int distance);

    /// The place nearest to `p`, the earliest of equals.
    static MatchResult match(Points points, const Vertex2i& p, int& totalLength);
    static MatchResult match(Points points, const Vertex2i& p);

    /// Where `p` projects on the line: 0 at `a`, 1 at `b`, not clamped.
    static float getNearestPoint(const Vertex2f& a, const Vertex2f& b, const Vertex2f& p);

    /// For convex loops. The outline counts as inside, and an empty loop holds everything.
    static bool isPointWithinPolygonLoop(const Vertex2i& p, Points polygon);
    static bool isPointWithinPolygonLoop(const Vertex2f& p, std::span<const Vertex2f> polygon);
};

} // namespace Util
