#include "common/src/simulator/Player.h"

#include "common/src/location/Location.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/simulator/OrvikSimulatorConfig.h"
#include "common/src/view/Interpolators.h"
#include "pal/core/Arithmetic.h"

#include <cstdlib>

namespace Simulator {
namespace {

constexpr auto FIX_PERIOD = std::chrono::seconds(1);
constexpr float CENTIMETRES_PER_METRE = 100;

/// In [-bound, bound).
int64_t randomError(int64_t bound)
{
    return bound == 0 ? 0 : lrand48() % (2 * bound) - bound;
}

} // namespace

void LocationPlayer::update(Pal::Nanoseconds dt)
{
    sinceLastFix_ += dt;
    if (sinceLastFix_ < FIX_PERIOD)
        return;
    sinceLastFix_ = {};

    const auto& config = *OrvikSimulatorConfig::getInstance();
    const LatLon place = CoordConversion::toLL(addDeviation(position_, config.getPositionDeviation()));
    const float course = addDeviation(course_, config.getBearingDeviation());
    const Accuracy::Value accuracy = config.getAccuracy();
    post({.latitude = place.lat,
          .longitude = place.lon,
          .speed = speed_ >= 0 ? CoordConversion::vXYtovM(place.lat, speed_) : Location::ABSENT,
          .course = course >= 0 ? course : Location::ABSENT,
          .accuracy = Accuracy::toDistance(accuracy == Accuracy::NO ? Accuracy::FINE : accuracy),
          .extra = 0,
          .precision = static_cast<int>(Location::LocationPrecision::FINE)});
}

float LocationPlayer::addDeviation(float course, int degrees)
{
    return course < 0 || degrees == 0 ? course : normalizeDegrees(course + static_cast<float>(randomError(degrees)));
}

Vertex2i LocationPlayer::addDeviation(const Vertex2i& position, int centimetres)
{
    const float latitude = CoordConversion::toLL(position).lat;
    const int bound = CoordConversion::MtoXY(latitude, static_cast<float>(centimetres) / CENTIMETRES_PER_METRE);
    return {Pal::saturate(position.x + randomError(bound)), Pal::saturate(position.y + randomError(bound))};
}

} // namespace Simulator
