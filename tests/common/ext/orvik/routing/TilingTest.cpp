/*
 * Checks which tiles a route covers, which strokes it draws on a tile, and how a segment is cut to
 * a rectangle. Points are given in pixels, turned into world units and then into degrees, because
 * a route is made from degrees; RouteData projects them back. The strokes are caught by a
 * recording context, so they can be compared as numbers.
 */
#include "common/ext/orvik/routing/overlay/FastClipper.h"
#include "common/ext/orvik/routing/overlay/RouteData.h"
#include "common/src/math/CoordConversion.h"
#include "tests/support/RecordingContext.h"
#include "tests/support/routing/RouteFixtures.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvik::Routing;
using testing::UnorderedElementsAre;

constexpr int ZOOM = 7;
// The world is 2^31 units wide, or 32768 of these pixels at 2^16 units each.
constexpr int UNITS_PER_PIXEL = 1 << 16;
constexpr Util::BoundingRect WORLD{{0, 0}, {INT_MAX, INT_MAX}};

/// In pixels from the corner of tile (100, 100).
Vertex2i pixel(int x, int y)
{
    // Tile (100, 100) starts at 12800, so a tile spans 128 of these pixels. It is drawn 256 wide,
    // which doubles every offset: pixel(60, 50) lands at (120, 100).
    return Vertex2i(12800 + x, 12800 + y) * UNITS_PER_PIXEL;
}

Route::SharedPtr lineThrough(const std::vector<Vertex2i>& points)
{
    std::vector<LatLon> degrees;
    for (const Vertex2i& point : points)
        degrees.push_back(CoordConversion::toLL(point));
    return Testing::routeThrough({degrees});
}

auto strokesOn(const RouteData& data, const Vertex2i& tile, bool night = false)
{
    Testing::RecordingContext context;
    const bool drawn = data.drawTile(tile, {0, 0}, {256, 256}, context, night);
    // Ties the return value to the outcome: drawTile must report true exactly when it has stroked
    // something.
    EXPECT_EQ(drawn, !context.strokes.empty());
    return context.strokes;
}

TEST(RouteTiling, ReachesALineWidthIntoTheNextTile)
{
    // The line runs 7 pixels below the upper edge of row 100. The last argument decides whether
    // its width reaches row 99: true leaves that row out, false adds it.
    const auto route = lineThrough({pixel(20, 7), pixel(150, 7)});
    EXPECT_THAT(RouteData(route, WORLD, ZOOM, true).getAllTilesWithRoute(),
                UnorderedElementsAre(Vertex2i(100, 100), Vertex2i(101, 100)));
    EXPECT_THAT(RouteData(route, WORLD, ZOOM, false).getAllTilesWithRoute(),
                UnorderedElementsAre(Vertex2i(100, 99), Vertex2i(101, 99), Vertex2i(100, 100), Vertex2i(101, 100)));
}

TEST(RouteTiling, KeepsOnlyTheEdgesThatTouchTheRectangle)
{
    const auto crossesTwice = lineThrough({pixel(20, 50), pixel(100, 50), pixel(100, 60), pixel(20, 60)});
    // The box around this line overlaps the area, but the line itself passes outside the corner: x
    // + y is 65 along it and 80 at (40, 40). A test of boxes alone would keep it.
    const auto cutsTheCorner = lineThrough({pixel(20, 45), pixel(45, 20)});
    const Util::BoundingRect area{pixel(40, 40), pixel(80, 80)};
    EXPECT_EQ(strokesOn(RouteData(crossesTwice, area, ZOOM, false), {100, 100}).size(), 2U);
    EXPECT_EQ(strokesOn(RouteData(cutsTheCorner, area, ZOOM, false), {100, 100}).size(), 0U);
}

TEST(RouteTiling, DrawsARunAsOneLineWithoutThePointsThatWouldNotShow)
{
    const auto route = lineThrough({pixel(20, 50), pixel(22, 51), pixel(60, 50), pixel(60, 51)});
    const auto strokes = strokesOn(RouteData(route, WORLD, ZOOM, false), {100, 100}, true);
    ASSERT_EQ(strokes.size(), 1U);
    ASSERT_EQ(strokes[0].points.size(), 3U);
    // The point (22, 51) is dropped, being only a few drawn pixels from the start and nearly on
    // the line. The last point stays although it is just two drawn pixels from its neighbour.
    EXPECT_LT(Math::length(strokes[0].points[1] - Vertex2f(120, 100)), 0.1);
    EXPECT_EQ(strokes[0].width, 10);
    EXPECT_EQ(strokes[0].color, (Math::Color{0, 30, 255, 191}));
}

TEST(RouteTiling, StaysInsideTheWorldAtItsEdge)
{
    // Zoom 0 has two tiles a side, so column 1 is the last. The line lies within its own width of
    // the world's edge, and no column 2 may be reported.
    const RouteData data(Testing::routeThrough({{{-10, 179.9F}, {-80, 179.9F}}}), WORLD, 0, false);
    EXPECT_THAT(data.getAllTilesWithRoute(), UnorderedElementsAre(Vertex2i(1, 1)));
    EXPECT_NEAR(strokesOn(data, {1, 1}).at(0).points[0].x, 256, 0.5);
}

TEST(FastClipper, CutsToTheBorderWhichCountsAsInside)
{
    const Util::FastClipper<float> clipper({0, 0}, {10, 10});
    Vertex2f from(15, 5);
    Vertex2f to(-5, 10);
    ASSERT_TRUE(clipper.clip(from, to));
    // Both ends are moved in place along the line, which rises 5 over 20: 5 + 5 * 0.25 = 6.25 at x
    // = 10 and 5 + 15 * 0.25 = 8.75 at x = 0.
    EXPECT_EQ(from, Vertex2f(10, 6.25));
    EXPECT_EQ(to, Vertex2f(0, 8.75));
    // This line meets the rectangle only in the corner (0, 0), and that is enough to count.
    EXPECT_TRUE(clipper.clip(from = {-5, 5}, to = {5, -5}));
    EXPECT_FALSE(clipper.clip(from = {-1, 0}, to = {-1, 10}));
}

} // namespace
