#include "common/src/map/Camera.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

using Point = Camera::Point;
using Quad = std::array<Point, 4>;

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

    [[nodiscard]] bool contains(int value) const { return first <= value && value <= last; }
};

/// The x of the edge from `upper` to `lower` at height `y`.
int getX(int y, const Point& upper, const Point& lower)
{
    const std::int64_t above = y - upper.y;
    const std::int64_t below = lower.y - y;
    return static_cast<int>((lower.x * above + upper.x * below) / (above + below));
}

/// The tile columns that a convex quadrilateral touches in one row: those between its outline's extremes there.
Span columnsOf(const Quad& quad, int row, int shift)
{
    const int rowTop = row << shift;
    const int rowBottom = rowTop + ((1 << shift) - 1);
    Span columns;
    for (size_t i = 0; i < quad.size(); ++i) {
        const auto [upper, lower] =
            std::minmax(quad[i], quad[(i + 1) % quad.size()], [](const Point& a, const Point& b) { return a.y < b.y; });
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

void Camera::calcVisibility(std::vector<VisTile>& out, int zoom) const
{
    out.clear();
    if (!hasSize() || zoom < 0 || zoom > MAX_ZOOM)
        return;

    const int shift = getWorldShift(zoom);
    const Quad view = getGroundCorners(1);
    const Quad margin = getGroundCorners(MARGIN_SCALE);
    Span rows;
    for (size_t i = 0; i < view.size(); ++i) {
        rows.include(view[i].y >> shift);
        rows.include(margin[i].y >> shift);
    }

    for (int y = rows.first; y <= rows.last; ++y) {
        const Span inView = columnsOf(view, y, shift);
        const Span inMargin = columnsOf(margin, y, shift);
        for (int x = std::min(inView.first, inMargin.first); x <= std::max(inView.last, inMargin.last); ++x) {
            if (inView.contains(x) || inMargin.contains(x))
                out.push_back({.x = x, .y = y, .visible = inView.contains(x)});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const VisTile& a, const VisTile& b) { return byteOrderKey(a) < byteOrderKey(b); });
}
