#include "common/src/simulator/OrvikSimulator.h"

#include "common/src/location/LocationProviderGPS.h"
#include "pal/core/Event.h"

namespace Simulator {

OrvikSimulator::OrvikSimulator()
    : thread_(kdThreadSelf())
    , ticker_(vboost::bind<&OrvikSimulator::update>(this))
    , routePlayer_(ticker_, vboost::bind<&OrvikSimulator::postGpsLocationUpdatedEvent>(this))
    , trackPlayer_(ticker_, vboost::bind<&OrvikSimulator::postGpsLocationUpdatedEvent>(this))
    , recorder_(ticker_)
{}

bool OrvikSimulator::getTrack(Track::UserTrack& track, size_t& index) const
{
    if (!isPlayingTrack())
        return false;
    track = trackPlayer_.getData();
    index = trackPlayer_.getCurrentPointIndex();
    return true;
}

std::optional<Track::TrackPoint> OrvikSimulator::getCurrentTrackPoint() const
{
    const auto& points = trackPlayer_.getData().points;
    const size_t index = trackPlayer_.getCurrentPointIndex();
    return isPlayingTrack() && index < points.size() ? std::optional(points[index]) : std::nullopt;
}

std::vector<Recorder::EntryContent> OrvikSimulator::getLastTracks(size_t maxCount, std::chrono::seconds maxAge) const
{
    return recorder_.getLastEntriesContent(maxCount, maxAge);
}

void OrvikSimulator::onGpsLocationUpdated(float latitude, float longitude, float speed, float course, float accuracy,
                                          float extra, int precision)
{
    recorder_.onGpsLocationUpdated({latitude, longitude, speed, course, accuracy, extra, precision});
}

void OrvikSimulator::update(Pal::Nanoseconds dt)
{
    routePlayer_.update(dt);
    trackPlayer_.update(dt);
    recorder_.update();
}

void OrvikSimulator::postGpsLocationUpdatedEvent(const KDGpsFixVRL& fix) const
{
    KDEvent* event =
        Pal::createEvent(KD_EVENT_GPS_FIX_VRL, nullptr, Location::LocationProviderGPS::SIMULATED_TIMESTAMP);
    Pal::setPayload(*event, std::make_unique<KDGpsFixVRL>(fix));
    kdPostThreadEvent(event, thread_);
}

} // namespace Simulator
