/*
 * Smooths fixes with three independent scalar filters, for world x, world y and `extra`. The first
 * fix after a reset passes through unchanged and seeds them. Each later one is predicted from
 * speed and course, then pulled towards the measurement, and `adjustLocation` turns the estimates
 * back into coordinates. Fixes must come in order of time, as each step builds on the one before.
 */
#include "common/src/location/LocationFilterKalman.h"

#include "common/src/math/CoordConversion.h"
#include "pal/core/Arithmetic.h"

#include <cmath>

namespace Location {
namespace {

constexpr float NOISE_METRES = 20;

// Subtracts in 64 bits, as 2000000000 - (-2000000000) would overflow 32. Converting only the
// difference to float keeps small offsets exact.
float offset(int32_t value, int32_t origin)
{
    return static_cast<float>(int64_t{value} - origin);
}

} // namespace

void LocationFilterKalman::Axis::step(float movement, float measurement, float measurementNoise)
{
    estimate += movement;
    variance += std::abs(estimate - lastMeasurement);

    const float uncertainty = variance + measurementNoise;
    // With variance 1 and noise 3 the gain is 0.25: the estimate moves a quarter of the way and
    // the variance drops to 0.75. When both are zero the measurement is taken whole, which avoids
    // 0 / 0.
    const float gain = uncertainty > 0 ? variance / uncertainty : 1;
    estimate += gain * (measurement - estimate);
    variance *= 1 - gain;
    lastMeasurement = measurement;
}

Location LocationFilterKalman::filter(const Location& in)
{
    const auto elapsedSeconds = static_cast<float>(in.time - lastTime_);
    lastTime_ = in.time;
    if (!origin_) {
        origin_ = in;
        x_ = y_ = {};
        extra_ = {.estimate = in.extra, .lastMeasurement = in.extra};
        return in;
    }

    // A negative speed or course predicts no movement.
    const bool moving = in.worldSpeed >= 0 && in.worldCourse >= 0;
    const float travelled = moving ? static_cast<float>(in.worldSpeed) * elapsedSeconds : 0;
    const float course = CoordConversion::GPS_Math_Deg_To_Rad(in.worldCourse);
    const int noiseLength = CoordConversion::MtoXY(in.latitude, NOISE_METRES);
    const float positionNoise = in.accuracy * static_cast<float>(noiseLength);

    x_.step(travelled * std::sin(course), offset(in.worldX, origin_->worldX), positionNoise);
    y_.step(-travelled * std::cos(course), offset(in.worldY, origin_->worldY), positionNoise);
    extra_.step(0, in.extra, in.accuracy * NOISE_METRES);
    return adjustLocation(in);
}

Location LocationFilterKalman::adjustLocation(Location location) const
{
    location.worldX = Pal::saturate(origin_->worldX + static_cast<double>(x_.estimate));
    location.worldY = Pal::saturate(origin_->worldY + static_cast<double>(y_.estimate));
    CoordConversion::toLL(location.worldX, location.worldY, location.latitude, location.longitude);
    location.extra = extra_.estimate;
    return location;
}

} // namespace Location
