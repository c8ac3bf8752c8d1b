/*
 * Finds the edges of a route that touch an area, files them under the tiles that the drawn line
 * may cover, and later draws single tiles from that index. The constructor sorts in two passes,
 * first by area and then by tile, and both join neighbouring edges into runs through addEdge. The
 * runs hold plain pointers into the route, which stay valid because route_ shares its ownership.
 */
#include "common/ext/orvik/routing/overlay/RouteData.h"

#include "common/ext/orvik/routing/overlay/FastClipper.h"
#include "common/src/map/overlay/Context.h"
#include "common/src/math/VectorUtils.h"
#include "common/src/view/Positionable.h"
#include "pal/core/Arithmetic.h"

#include <numeric>

namespace Orvik::Routing {

namespace {

/// Whatever the size of the tile's bitmap, so the line is half as wide on the map in HD.
constexpr float WIDTH_PIXELS = 10;
constexpr float THIN_WIDTH_PIXELS = 5;

/// The smallest bitmap of a tile, on which the line reaches farthest.
constexpr int TILE_PIXELS = 128;

/// In line widths. A point that is nearer than this to the last one drawn would not show.
constexpr float LEAST_VISIBLE_STEP = 0.8F;

// The difference of two ints may not fit an int, hence 64 bits. Subtracting before the conversion
// keeps small offsets exact: 1000000001 - 1000000000 gives 1, while as floats both would be
// 1000000000.
Vertex2f offsetFrom(const Vertex2i& origin, const Vertex2i& point)
{
    return {static_cast<float>(int64_t{point.x} - origin.x), static_cast<float>(int64_t{point.y} - origin.y)};
}

Vertex2i movedInsideWorld(const Vertex2i& point, const Vertex2f& offset)
{
    const auto move = [](int coordinate, float by) {
        // Summed in 64 bits, so that a point near the edge of the int range cannot overflow before
        // it is clamped.
        return Positionable::clampToWorld(int64_t{coordinate} + Pal::saturate(by));
    };
    return {move(point.x, offset.x), move(point.y, offset.y)};
}

bool contains(const Util::BoundingRect& area, const Vertex2i& point)
{
    return point.x >= area.min.x && point.x <= area.max.x && point.y >= area.min.y && point.y <= area.max.y;
}

bool touches(const Util::BoundingRect& area, const Vertex2i& a, const Vertex2i& b)
{
    if (contains(area, a) || contains(area, b))
        return true;
    if (!VectorUtils::canRectIntersectWithSegment(area.min, area.max, a, b))
        return false;
    // Floats are exact enough only near their origin.
    const Vertex2i centre(std::midpoint(area.min.x, area.max.x), std::midpoint(area.min.y, area.max.y));
    Vertex2f from = offsetFrom(centre, a);
    Vertex2f to = offsetFrom(centre, b);
    // Only the answer counts; the shortened ends are dropped and the edge is kept whole. This is
    // what finds an edge that crosses the area with both ends outside.
    return Util::FastClipper(offsetFrom(centre, area.min), offsetFrom(centre, area.max)).clip(from, to);
}

int tileSideAt(int zoom)
{
    return 1 << Positionable::getWorldShift(zoom);
}

} // namespace

RouteData::RouteData(vboost::shared_ptr<const Route> route, const Util::BoundingRect& area, int zoom, bool thinRoute)
    : route_(std::move(route))
    , zoom_(zoom)
    , widthPixels_(thinRoute ? THIN_WIDTH_PIXELS : WIDTH_PIXELS)
{
    // Must come after zoom_ and widthPixels_ are set, since findTilesUnderLine uses both.
    splitIntoTiles(obtainSegmentsInBoundingRect(area));
}

void RouteData::addEdge(std::vector<SegmentData>& runs, const SegmentData& edge)
{
    // Only the last run is compared, so edges have to arrive in the order of the polyline. Edges
    // 3-4 and 4-5 become the run 3-5; a following 7-8 starts a new one.
    if (!runs.empty() && runs.back().polyline == edge.polyline && runs.back().lastPoint == edge.firstPoint)
        runs.back().lastPoint = edge.lastPoint;
    else
        runs.push_back(edge);
}

std::vector<RouteData::SegmentData> RouteData::obtainSegmentsInBoundingRect(const Util::BoundingRect& area) const
{
    std::vector<SegmentData> runs;
    for (const auto& segment : route_->getSegmentList()) {
        for (const auto& polyline : segment->getPolyLines()) {
            const std::vector<Vertex2i>& points = polyline->getPointsXY();
            // A polyline with fewer than two points has no edge and adds nothing.
            for (size_t i = 1; i < points.size(); ++i) {
                if (touches(area, points[i - 1], points[i]))
                    addEdge(runs, {segment.get(), polyline.get(), i - 1, i});
            }
        }
    }
    return runs;
}

void RouteData::splitIntoTiles(const std::vector<SegmentData>& runs)
{
    std::vector<Vertex2i> covered;
    for (const SegmentData& run : runs) {
        const std::vector<Vertex2i>& points = run.polyline->getPointsXY();
        for (size_t i = run.firstPoint + 1; i <= run.lastPoint; ++i) {
            findTilesUnderLine(points[i - 1], points[i], covered);
            // The edges go in one by one because neighbours may lie under different tiles; addEdge
            // joins them again within each tile.
            for (const Vertex2i& tile : covered)
                addEdge(tiles_[tile], {run.segment, run.polyline, i - 1, i});
        }
    }
}

void RouteData::findTilesUnderLine(const Vertex2i& from, const Vertex2i& to, std::vector<Vertex2i>& tiles) const
{
    // World units under one pixel of the smallest bitmap. On a larger one the same width in pixels
    // covers less of the world, so the tiles found here suffice for it too.
    const int unitsPerPixel = tileSideAt(zoom_) / TILE_PIXELS;
    const Vertex2f along = Math::normalized(offsetFrom(from, to));
    // At right angles to the edge and a full line width long. With a tile side of 1024 units a
    // pixel is 8 units, so a line of 10 pixels gives 80 units.
    const Vertex2f aside = Vertex2f(-along.y, along.x) * (widthPixels_ * static_cast<float>(unitsPerPixel));
    tiles.clear();
    // The edge itself and a parallel on either side, so that a tile is also found when just the
    // rim of the line reaches it.
    for (const Vertex2f& offset : {Vertex2f(), aside, -aside})
        Positionable::getTilesOnLine(zoom_, movedInsideWorld(from, offset), movedInsideWorld(to, offset), tiles);
}

// Each tile comes once, however many runs it has, and in no particular order.
std::vector<Vertex2i> RouteData::getAllTilesWithRoute() const
{
    std::vector<Vertex2i> tiles;
    tiles.reserve(tiles_.size());
    for (const auto& entry : tiles_)
        tiles.push_back(entry.first);
    return tiles;
}

bool RouteData::drawTile(const Vertex2i& tile, const Vertex2f& topLeft, const Vertex2f& bottomRight,
                         Overlay::Context& context, bool nightMode) const
{
    // Looked up without the index operator, which would enter missing tiles and so change a map
    // that other threads may be reading.
    const auto found = tiles_.find(tile);
    if (found == tiles_.end())
        return false;
    const Vertex2i corner = Positionable::getPosition(tile.x, tile.y, zoom_);
    const Vertex2f pixelsPerUnit = (bottomRight - topLeft) / static_cast<float>(tileSideAt(zoom_));
    const auto toPixels = [&](const Vertex2i& point) {
        const Vertex2f offset = offsetFrom(corner, point);
        return topLeft + Vertex2f(offset.x * pixelsPerUnit.x, offset.y * pixelsPerUnit.y);
    };

    std::vector<Vertex2f> line;
    for (const SegmentData& run : found->second) {
        const std::vector<Vertex2i>& points = run.polyline->getPointsXY();
        line = {toPixels(points[run.firstPoint])};
        for (size_t i = run.firstPoint + 1; i <= run.lastPoint; ++i) {
            const Vertex2f pixel = toPixels(points[i]);
            const Vertex2f step = pixel - line.back();
            // Measured from the last point drawn, not the last one passed, so small steps add up:
            // at a width of 10 the limit is 8 pixels, and of points 3 pixels apart in a row the
            // third is drawn. The run's last point is always taken, which gives the line at least
            // two points and its full length.
            if (i == run.lastPoint || std::abs(step.x) + std::abs(step.y) > LEAST_VISIBLE_STEP * widthPixels_)
                line.push_back(pixel);
        }
        // Taken for each run, since one tile may hold segments with different colours.
        const RouteSegmentDescription& look = *run.segment->getSegmentDescription();
        context.drawPolyline(line, widthPixels_, nightMode ? look.getColorNightMode() : look.getColor());
    }
    return true;
}

} // namespace Orvik::Routing
