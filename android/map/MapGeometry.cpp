#include "android/map/MapGeometry.h"

#include "common/src/math/Math.h"
#include "common/src/view/Positionable.h"
#include "pal/core/Arithmetic.h"

namespace {

constexpr double SHOWN_SHARE_OF_REGION = 0.9;

int64_t halfExtent(int min, int max)
{
    return Pal::saturate<int64_t>(static_cast<float>(int64_t{max} - min) * 0.5F);
}

} // namespace

Util::BoundingCircle circleForRegion(int x1, int x2, int y1, int y2)
{
    // Inside the world, the sum of two squared differences fits 64 bits.
    const Vertex2i corner{Positionable::clampToWorld(x1), Positionable::clampToWorld(y1)};
    const int64_t dx = Positionable::clampToWorld(x2) - corner.x;
    const int64_t dy = Positionable::clampToWorld(y2) - corner.y;
    const int64_t halfDiagonal = Math::sqrt(dx * dx + dy * dy) / 2;
    return {.x = static_cast<int>(corner.x + dx / 2),
            .y = static_cast<int>(corner.y + dy / 2),
            .radius = Pal::saturate(SHOWN_SHARE_OF_REGION * static_cast<double>(halfDiagonal))};
}

WorldRect extended(const WorldRect& rect)
{
    const auto [minX, minY, maxX, maxY] = rect;
    const auto moved = [](int side, int64_t by) { return Positionable::clampToWorld(side + by); };
    const int64_t dx = halfExtent(minX, maxX);
    const int64_t dy = halfExtent(minY, maxY);
    return {moved(minX, -dx), moved(minY, -dy), moved(maxX, dx), moved(maxY, dy)};
}
