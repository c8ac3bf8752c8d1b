#include "android/map/MapGeometry.h"

#include "common/src/math/Math.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>

namespace {

constexpr double SHOWN_SHARE_OF_REGION = 0.9;

/// Negative coordinates lie outside the world; without them, the sum of two squared differences fits 64 bits.
int64_t insideWorld(int64_t coordinate)
{
    return std::max(Pal::saturate(coordinate), 0);
}

int64_t halfExtent(int min, int max)
{
    return Pal::saturate<int64_t>(static_cast<float>(int64_t{max} - min) * 0.5F);
}

} // namespace

Util::BoundingCircle circleForRegion(int x1, int x2, int y1, int y2)
{
    const int64_t dx = insideWorld(x2) - insideWorld(x1);
    const int64_t dy = insideWorld(y2) - insideWorld(y1);
    const int64_t halfDiagonal = Math::sqrt(dx * dx + dy * dy) / 2;
    return {.x = static_cast<int>(insideWorld(x1) + dx / 2),
            .y = static_cast<int>(insideWorld(y1) + dy / 2),
            .radius = Pal::saturate(SHOWN_SHARE_OF_REGION * static_cast<double>(halfDiagonal))};
}

WorldRect extended(const WorldRect& rect)
{
    const auto [minX, minY, maxX, maxY] = rect;
    const auto moved = [](int side, int64_t by) { return static_cast<int>(insideWorld(side + by)); };
    const int64_t dx = halfExtent(minX, maxX);
    const int64_t dy = halfExtent(minY, maxY);
    return {moved(minX, -dx), moved(minY, -dy), moved(maxX, dx), moved(maxY, dy)};
}
