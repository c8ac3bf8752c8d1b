#pragma once

#include "common/src/math/Vertex.h"

#include <span>

/// Geometry for drawing.
class VectorUtils {
public:
    /// False for parallel segments and for those that do not meet.
    static bool intersectSegments(const Vertex2f& a1, const Vertex2f& a2, const Vertex2f& b1, const Vertex2f& b2,
                                  Vertex2f& out);

    /// The point of line p1-p2 that is closest to line p3-p4; false when they are degenerate or nearly parallel.
    static bool intersectLines(const Vertex3f& p1, const Vertex3f& p2, const Vertex3f& p3, const Vertex3f& p4,
                               Vertex3f& out);

    /// Thickens the points `first` to `last` (inclusive, at least two) by `width` to each side, with mitred joints.
    /// Point i gives the triangle strip's vertices 2i and 2i + 1.
    static void createLinearSquareStrip(std::span<const Vertex3f> points, int first, int last, std::span<Vertex3f> out,
                                        float width);

    /// The triangle's area.
    static float getTriangleSquare(const Vertex2f& a, const Vertex2f& b, const Vertex2f& c);

    /// A quick rejection: false only when both ends lie beyond the same side of the rectangle.
    static bool canRectIntersectWithSegment(const Vertex2i& min, const Vertex2i& max, const Vertex2i& s1,
                                            const Vertex2i& s2);
};
