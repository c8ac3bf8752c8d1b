#include "common/src/view/Positionable.h"

#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace {

using Point = Vertex<2, int>;

/// Points this close are not split further, even across a tile's corner.
constexpr int SHORTEST_SPLIT_UNITS = 2;

std::int64_t manhattanDistance(const Point& a, const Point& b)
{
    return std::abs(std::int64_t{a.x} - b.x) + std::abs(std::int64_t{a.y} - b.y);
}

Point tileOf(const Point& point, int zoom)
{
    Point tile{};
    Positionable::getIndex(tile.x, tile.y, zoom, point);
    return tile;
}

void collectTiles(int zoom, const Point& a, const Point& b, std::vector<Point>& tiles)
{
    const Point first = tileOf(a, zoom);
    const Point last = tileOf(b, zoom);
    if (manhattanDistance(first, last) > 1 && manhattanDistance(a, b) > SHORTEST_SPLIT_UNITS) {
        const Point middle = PointInterpolator::lerp(a, b, 1, 2);
        collectTiles(zoom, a, middle, tiles);
        collectTiles(zoom, middle, b, tiles);
        return;
    }
    tiles.push_back(first);
    if (last != first)
        tiles.push_back(last);
}

} // namespace

void Positionable::getTilesOnLine(int zoom, const Point& a, const Point& b, std::vector<Point>& tiles)
{
    collectTiles(zoom, a, b, tiles);
    std::sort(tiles.begin(), tiles.end(),
              [](const Point& a, const Point& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
}
