#include "common/src/view/Interpolators.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float FULL_TURN_DEGREES = 360;
constexpr float HALF_TURN_DEGREES = 180;

} // namespace

float FloatInterpolator::lerp(float from, float to, int step, int steps)
{
    return (static_cast<float>(step) * to + static_cast<float>(steps - step) * from) / static_cast<float>(steps);
}

float AngleInterpolator::lerp(float from, float to, int step, int steps)
{
    from = normalizeDegrees(from);
    to = normalizeDegrees(to);
    if (to - from > HALF_TURN_DEGREES)
        from += FULL_TURN_DEGREES;
    else if (from - to > HALF_TURN_DEGREES)
        to += FULL_TURN_DEGREES;
    return FloatInterpolator::lerp(from, to, step, steps);
}

Vertex<2, int> PointInterpolator::lerp(const Vertex<2, int>& from, const Vertex<2, int>& to, int step, int steps)
{
    const auto between = [=](std::int64_t a, std::int64_t b) {
        return static_cast<int>((a * (steps - step) + b * step) / steps);
    };
    return {between(from.x, to.x), between(from.y, to.y)};
}

float normalizeDegrees(float degrees)
{
    degrees = std::fmod(degrees, FULL_TURN_DEGREES);
    if (degrees < 0)
        degrees += FULL_TURN_DEGREES;
    // A tiny negative angle rounds up to a full turn.
    return degrees < FULL_TURN_DEGREES ? degrees : 0;
}
