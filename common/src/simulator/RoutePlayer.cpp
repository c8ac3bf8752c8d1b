#include "common/src/simulator/RoutePlayer.h"

#include "common/ext/orvik/routing/model/Route.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/math/GeomHelper.h"
#include "common/src/simulator/OrvikSimulatorConfig.h"
#include "common/src/view/Interpolators.h"
#include "pal/core/Arithmetic.h"

#include <cmath>

namespace Simulator {
namespace {

constexpr float KMH_PER_METRE_A_SECOND = 3.6F;
constexpr float HALF_TURN_DEGREES = 180;

} // namespace

void RoutePlayer::startPlaying(const vboost::shared_ptr<Orvik::Routing::Route>& route)
{
    if (!route || route->getAllXYPoints().size() < 2)
        return;
    Player::startPlaying();
    route_ = route->clone();
    distance_ = 0;
    update({});
}

void RoutePlayer::update(Pal::Nanoseconds dt)
{
    if (!isPlaying())
        return;
    const auto kmh = static_cast<float>(OrvikSimulatorConfig::getInstance()->getSpeed());
    const bool backwards = kmh < 0;

    const float seconds = std::chrono::duration<float>(backwards ? -dt : dt).count();
    const int64_t distance = int64_t{distance_} + Pal::saturate(static_cast<float>(speed_) * seconds);
    if (distance < 0 || distance > route_->getLengthXY()) {
        stopPlaying();
        return;
    }
    distance_ = static_cast<int>(distance);

    const Util::MatchResult place = Util::GeomHelper::match(route_->getAllXYPoints(), distance_);
    position_ = place.point;
    course_ = backwards ? normalizeDegrees(place.direction - HALF_TURN_DEGREES) : place.direction;
    speed_ = CoordConversion::vMtovXY(CoordConversion::toLL(position_).lat, std::abs(kmh) / KMH_PER_METRE_A_SECOND);
    LocationPlayer::update(dt);
}

} // namespace Simulator
