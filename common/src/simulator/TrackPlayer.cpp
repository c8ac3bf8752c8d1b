#include "common/src/simulator/TrackPlayer.h"

#include "common/src/location/Location.h"
#include "common/src/simulator/OrvikSimulatorConfig.h"
#include "pal/core/Arithmetic.h"

namespace Simulator {
namespace {

using std::chrono::seconds;

/// Holds any time that a file can state, which whole nanoseconds do not.
using WideTime = std::chrono::duration<long double, std::nano>;

Pal::Nanoseconds saturated(WideTime time)
{
    return Pal::Nanoseconds(Pal::saturate<int64_t>(time.count()));
}

} // namespace

void TrackPlayer::startPlaying(Track::UserTrack track)
{
    Player::startPlaying();
    track_ = std::move(track);
    next_ = 0;
    elapsed_ = {};
    while (!isFinished() && offsetOfNextPoint() == seconds::zero())
        onEvent(track_.points[next_++]);
}

void TrackPlayer::update(Pal::Nanoseconds dt)
{
    if (!isPlaying())
        return;
    elapsed_ = saturated(elapsed_ + WideTime(dt) * OrvikSimulatorConfig::getInstance()->getTrackScale());
    while (!isFinished() && offsetOfNextPoint() <= std::chrono::floor<seconds>(elapsed_))
        onEvent(track_.points[next_++]);
    if (isFinished())
        stopPlaying();
}

Pal::Nanoseconds TrackPlayer::getRealTime() const
{
    return track_.points.empty() ? elapsed_ : saturated(WideTime(seconds(track_.points.front().time)) + elapsed_);
}

seconds TrackPlayer::offsetOfNextPoint() const
{
    return seconds(track_.points[next_].time - track_.points.front().time);
}

void TrackPlayer::onEvent(const Track::TrackPoint& point) const
{
    const auto& config = *OrvikSimulatorConfig::getInstance();
    const Accuracy::Value accuracy = config.getAccuracy();
    post({.latitude = point.latitude,
          .longitude = point.longitude,
          .speed = point.speed >= 0 ? point.speed * static_cast<float>(config.getTrackScale()) : Location::ABSENT,
          .course = point.course,
          .accuracy = accuracy == Accuracy::NO ? point.accuracy : Accuracy::toDistance(accuracy),
          .extra = 0,
          .precision = point.precision});
}

} // namespace Simulator
