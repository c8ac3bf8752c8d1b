/*
 * Checks the whole-number geometry of polylines, circles and polygons, and the float geometry of
 * segments and thick lines, against answers worked out by hand; bounding circles are also tried on
 * random input. Several tests share ROAD, a constant polyline near the end of the int range, so
 * that a result that went through a float would miss by whole units. No test changes shared state,
 * and the random ones seed their own generators, so a failure can be repeated.
 */
#include "common/src/math/GeomHelper.h"
#include "common/src/math/Math.h"
#include "common/src/math/VectorUtils.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Util::GeomHelper;
using Points = std::vector<Vertex2i>;

/// North for 100, a repeated point, then west for 50; far enough out for floats to lose whole units.
const Vertex2i START(2'000'000'001, 1'500'000'001);
// The repeated corner makes a segment of length 0, which has no direction. The distances along the
// road are 0, 100, 100 and 150.
const Points ROAD = {START, START + Vertex2i(0, -100), START + Vertex2i(0, -100), START + Vertex2i(-50, -100)};

TEST(IntegerSquareRoot, RoundsToTheNearest)
{
    // The largest whole number whose square fits a signed 64-bit integer. Rounding turns over
    // after n * (n + 1): 6 = 2 * 3 gives 2 and 7 gives 3. The last two cases are such neighbours
    // near 9.2e18, which a double can't tell apart.
    constexpr long long BIG = 3'037'000'499;
    const std::pair<long long, long long> cases[] = {{-5, 0},
                                                     {0, 0},
                                                     {1, 1},
                                                     {2, 1},
                                                     {3, 2},
                                                     {6, 2},
                                                     {7, 3},
                                                     {BIG * (BIG + 1), BIG},
                                                     {BIG * (BIG + 1) + 1, BIG + 1}};
    for (const auto& [square, root] : cases)
        EXPECT_EQ(Math::sqrt(square), root) << square;
}

TEST(Polyline, IsMeasuredWholeOrInPart)
{
    EXPECT_EQ(GeomHelper::getPolylineLength(ROAD), 150);
    EXPECT_EQ(GeomHelper::getPolylineLength(ROAD, 0, 2), 100);
    EXPECT_EQ(GeomHelper::getPolylineLength(ROAD, 2, 99), 50);
    EXPECT_EQ(GeomHelper::calcPolylineBoundingRect(ROAD), (Util::BoundingRect{ROAD.back(), START}));

    constexpr int EDGE = std::numeric_limits<int>::max();
    // The first segment is about 6.07e9 long and its coordinate differences already exceed an int,
    // so the sum needs a wider type, and the result is cut off at the greatest int.
    EXPECT_EQ(GeomHelper::getPolylineLength(Points{{-EDGE, -EDGE}, {EDGE, EDGE}, {0, 0}}), EDGE);
}

TEST(Polyline, IsWalkedByDistance)
{
    // Distances beyond the road are brought to its ends: -5 to 0 and 999 to 150. At 100, the
    // corner, the direction is still that of the first leg; 120 lies 20 into the second, where
    // west is 270 degrees.
    const struct {
        int asked;
        Vertex2i offset;
        float direction;
        int reached;
    } cases[] = {
        {-5, {0, 0}, 0, 0}, {100, {0, -100}, 0, 100}, {120, {-20, -100}, 270, 120}, {999, {-50, -100}, 270, 150}};
    for (const auto& expected : cases) {
        const Util::MatchResult place = GeomHelper::match(ROAD, expected.asked);
        EXPECT_EQ(place.point, START + expected.offset) << expected.asked;
        EXPECT_NEAR(place.direction, expected.direction, 1e-3);
        EXPECT_EQ(place.distance, expected.reached);
    }
}

TEST(Polyline, MatchesAPointToItsNearestSegment)
{
    int total = 0;
    const Util::MatchResult beside = GeomHelper::match(ROAD, START + Vertex2i(-25, -107), total);
    EXPECT_EQ(beside.point, START + Vertex2i(-25, -100));
    EXPECT_EQ(std::tuple(beside.distance, beside.offset, beside.lineOffset, total), std::tuple(125, 7, 7, 150));

    // The point is 3 east and 4 north of the corner, so 5 from both legs. lineOffset is taken to
    // the endless line through the chosen segment: 3 here, where the western leg would give 4.
    const Util::MatchResult offTheCorner = GeomHelper::match(ROAD, START + Vertex2i(3, -104));
    EXPECT_EQ(offTheCorner.direction, 0) << "a tie goes to the earlier segment";
    EXPECT_EQ(std::tuple(offTheCorner.distance, offTheCorner.offset, offTheCorner.lineOffset), std::tuple(100, 5, 3));
}

TEST(Polyline, LiesWithinItsBoundingCircle)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> coordinate(0, 1'000'000);
    for (std::size_t count = 1; count < 60; ++count) {
        Points points(count);
        for (Vertex2i& point : points)
            point = START + Vertex2i(coordinate(random), coordinate(random));
        const Util::BoundingCircle circle = GeomHelper::calcPolylineBoundingCircle(points);
        // Half the diagonal of the square that holds the points is about 707 107, so this rejects
        // a circle that is far too large. The 2 added below allows for rounding.
        EXPECT_LT(circle.radius, 850'000);
        for (const Vertex2i& point : points)
            EXPECT_LE(GeomHelper::getSegmentLength(point, {circle.x, circle.y}), circle.radius + 2);
    }
}

TEST(BoundingCircles, MergeIntoTheSmallestThatHoldsBoth)
{
    using Circle = Util::BoundingCircle;
    using Circles = std::vector<Circle>;
    // A circle that holds the other comes back unchanged, even if they touch from inside (5 + 5 =
    // 10). Otherwise the diameter spans both: 10 + 50 + 20 = 80 gives the radius 40, with the
    // centre 40 - 10 = 30 from the first, at (18, 24).
    const std::pair<Circles, Circle> cases[] = {
        {{}, {0, 0, 0}},
        {{{5, -7, 3}}, {5, -7, 3}},
        {{{0, 0, 10}, {100, 0, 10}}, {50, 0, 60}},
        // 50 apart: the diameter runs 10 beyond one centre and 20 beyond the other.
        {{{0, 0, 10}, {30, 40, 20}}, {18, 24, 40}},
        {{{30, 40, 20}, {0, 0, 10}}, {18, 24, 40}},
        {{{0, 0, 50}, {10, 10, 5}}, {0, 0, 50}},
        {{{10, 10, 5}, {0, 0, 50}}, {0, 0, 50}},
        {{{0, 0, 10}, {5, 0, 5}}, {0, 0, 10}},
        {{{3, 3, 4}, {3, 3, 4}}, {3, 3, 4}},
        // The centre 1.5 is rounded to 2, which is 2 from the farther point.
        {{{0, 0, 0}, {3, 0, 0}}, {2, 0, 2}},
        {{{0, 0, 10}, {100, 0, 10}, {50, 0, 5}}, {50, 0, 60}},
        // (3, 0) with radius 3 and then the point (3, 4): the centre 3.5 from both is rounded to (3, 1).
        {{{0, 0, 0}, {6, 0, 0}, {3, 4, 0}}, {3, 1, 4}},
        {{{START.x, START.y, 1000}, {START.x - 6000, START.y - 8000, 1000}}, {START.x - 3000, START.y - 4000, 6000}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Util::BoundingCircle merged = GeomHelper::mergeBoundingCircles(cases[i].first);
        EXPECT_EQ(std::tuple(merged.x, merged.y, merged.radius),
                  std::tuple(cases[i].second.x, cases[i].second.y, cases[i].second.radius))
            << "case " << i;
    }
}

TEST(BoundingCircles, MergedOneHoldsEveryCircle)
{
    std::mt19937 random(2);
    std::uniform_int_distribution<int> coordinate(0, 1'000'000);
    std::uniform_int_distribution<int> radius(0, 300'000);
    for (std::size_t count = 1; count < 30; ++count) {
        std::vector<Util::BoundingCircle> circles(count);
        for (Util::BoundingCircle& circle : circles)
            circle = {START.x - coordinate(random), START.y - coordinate(random), radius(random)};
        const Util::BoundingCircle merged = GeomHelper::mergeBoundingCircles(circles);
        for (const Util::BoundingCircle& circle : circles) {
            // No slack here, unlike for polylines: the merged radius has to make up for the
            // rounding of its own centre. A double holds an int exactly, so the check loses
            // nothing.
            const double apart = std::hypot(double(circle.x) - merged.x, double(circle.y) - merged.y);
            EXPECT_LE(apart + circle.radius, merged.radius) << count;
        }
    }
}

TEST(Polygon, HoldsItsInsideAndOutline)
{
    // The last point joins the first without being repeated. (10, 3) lies on an edge and counts as
    // inside; the outside points are each 1 beyond a side.
    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const Vertex2i inside : {Vertex2i(5, 5), Vertex2i(10, 3)})
        EXPECT_TRUE(GeomHelper::isPointWithinPolygonLoop(inside, square));
    for (const Vertex2i outside : {Vertex2i(-1, 5), Vertex2i(11, 5), Vertex2i(5, -1), Vertex2i(5, 11)})
        EXPECT_FALSE(GeomHelper::isPointWithinPolygonLoop(outside, square));
}

TEST(Segments, MeetOnlyWithinBoth)
{
    Vertex2f crossing;
    EXPECT_TRUE(VectorUtils::intersectSegments({0, 0}, {8, 8}, {0, 4}, {4, 0}, crossing));
    EXPECT_EQ(crossing, Vertex2f(2, 2));
    EXPECT_FALSE(VectorUtils::intersectSegments({0, 0}, {1, 1}, {0, 4}, {4, 0}, crossing));
    EXPECT_FALSE(VectorUtils::intersectSegments({0, 0}, {8, 8}, {0, 4}, {1, 3}, crossing));
    EXPECT_FALSE(VectorUtils::intersectSegments({0, 0}, {8, 8}, {1, 0}, {9, 8}, crossing));

    EXPECT_TRUE(VectorUtils::canRectIntersectWithSegment({0, 0}, {9, 9}, {-5, 4}, {15, 4}));
    EXPECT_FALSE(VectorUtils::canRectIntersectWithSegment({0, 0}, {9, 9}, {-5, 10}, {15, 12}));
}

TEST(ThickLine, IsMitredAtItsCorners)
{
    const std::vector<Vertex3f> line = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // Two vertices for each point, the left one first. At the corner they move out along the
    // diagonal, about 2.83 from the point, which keeps both edges 2 from the line.
    const std::vector<Vertex3f> expected = {{0, 2, 0}, {0, -2, 0}, {8, 2, 0}, {12, -2, 0}, {8, 10, 0}, {12, 10, 0}};
    std::vector<Vertex3f> strip(expected.size());
    VectorUtils::createLinearSquareStrip(line, 0, 2, strip, 2);
    for (std::size_t i = 0; i < strip.size(); ++i)
        EXPECT_LT(Math::length(strip[i] - expected[i]), 1e-4) << i;
}

} // namespace
