#include "android/map/MapGeometry.h"

#include "common/src/math/Math.h"
#include "common/src/view/Positionable.h"
#include "pal/core/Arithmetic.h"

#include <cmath>

namespace {

constexpr double SHOWN_SHARE_OF_REGION = 0.9;

int64_t halfExtent(int min, int max)
{
    return Pal::saturate<int64_t>(static_cast<float>(int64_t{max} - min) * 0.5F);
}

} // namespace

Util::BoundingCircle circleForRegion(int x1, int x2, int y1, int y2)
{
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    // Across more than the world, the sum of the two squares no longer fits 64 bits; the root of a double is then
    // off by far less than the region's unit.
    int64_t dxSquared = 0;
    int64_t dySquared = 0;
    int64_t squares = 0;
    const bool fits = !__builtin_mul_overflow(dx, dx, &dxSquared) && !__builtin_mul_overflow(dy, dy, &dySquared) &&
                      !__builtin_add_overflow(dxSquared, dySquared, &squares);
    const int64_t diagonal =
        fits ? Math::sqrt(squares) : std::llround(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    // Halfway between two ints lies within their range.
    return {.x = static_cast<int>(x1 + dx / 2),
            .y = static_cast<int>(y1 + dy / 2),
            .radius = Pal::saturate(SHOWN_SHARE_OF_REGION * static_cast<double>(diagonal / 2))};
}

WorldRect extended(const WorldRect& rect)
{
    const auto [minX, minY, maxX, maxY] = rect;
    const auto moved = [](int side, int64_t by) { return Positionable::clampToWorld(side + by); };
    const int64_t dx = halfExtent(minX, maxX);
    const int64_t dy = halfExtent(minY, maxY);
    return {moved(minX, -dx), moved(minY, -dy), moved(maxX, dx), moved(maxY, dy)};
}
