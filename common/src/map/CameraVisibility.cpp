#include "common/src/map/Camera.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

using Point = Camera::Point;

constexpr float MARGIN_SCALE = 1.2F;

/// A range of whole numbers that grows to hold what it is given; empty at first.
struct Span {
    int first = INT_MAX;
    int last = INT_MIN;

    void include(int value)
    {
        first = std::min(first, value);
        last = std::max(last, value);
    }
};

/// The x of the edge from `upper` to `lower` at height `y`.
int getX(int y, const Point& upper, const Point& lower)
{
    const std::int64_t above = y - upper.y;
    const std::int64_t below = lower.y - y;
    return static_cast<int>((lower.x * above + upper.x * below) / (above + below));
}

/// The tile columns that a triangle touches in one row: those between its outline's extremes there.
Span columnsOf(const Camera::Triangle& triangle, int row, int shift)
{
    const int rowTop = row << shift;
    const int rowBottom = rowTop + ((1 << shift) - 1);
    Span columns;
    for (size_t i = 0; i < triangle.size(); ++i) {
        const auto [upper, lower] = std::minmax(triangle[i], triangle[(i + 1) % triangle.size()],
                                                [](const Point& a, const Point& b) { return a.y < b.y; });
        if (lower.y < rowTop || upper.y > rowBottom)
            continue;
        columns.include((upper.y >= rowTop ? upper.x : getX(rowTop, upper, lower)) >> shift);
        columns.include((lower.y <= rowBottom ? lower.x : getX(rowBottom, upper, lower)) >> shift);
    }
    return columns;
}

/// Orders tiles as a comparison of the little-endian bytes of x, then y, does.
std::uint64_t byteOrderKey(const Camera::VisTile& tile)
{
    return __builtin_bswap64(static_cast<std::uint64_t>(tile.y) << 32 | static_cast<std::uint32_t>(tile.x));
}

} // namespace

void Camera::fillVisibilityTriangle(std::vector<VisTile>& tiles, const Triangle& triangle, int shift, bool visible)
{
    Span rows;
    for (const Point& corner : triangle)
        rows.include(corner.y >> shift);
    for (int y = rows.first; y <= rows.last; ++y) {
        const Span columns = columnsOf(triangle, y, shift);
        for (int x = columns.first; x <= columns.last; ++x)
            tiles.push_back({.x = x, .y = y, .visible = visible});
    }
}

void Camera::calcVisibility(std::vector<VisTile>& out, int zoom) const
{
    out.clear();
    // Without a size the matrices stay those of the last view that had one, and so do its tiles.
    if (zoom < 0 || zoom > MAX_ZOOM)
        return;

    for (const bool visible : {true, false}) {
        const auto [a, b, c, d] = getGroundCorners(visible ? 1 : MARGIN_SCALE);
        fillVisibilityTriangle(out, {a, b, c}, getWorldShift(zoom), visible);
        fillVisibilityTriangle(out, {a, c, d}, getWorldShift(zoom), visible);
    }

    // Of a tile that is listed more than once, a visible entry comes first and so stays.
    const auto rank = [](const VisTile& tile) { return std::pair(byteOrderKey(tile), !tile.visible); };
    const auto isSameTile = [](const VisTile& a, const VisTile& b) { return a.x == b.x && a.y == b.y; };
    std::sort(out.begin(), out.end(), [&](const VisTile& a, const VisTile& b) { return rank(a) < rank(b); });
    out.erase(std::unique(out.begin(), out.end(), isSameTile), out.end());
}
