/*
 * Turns accelerometer callbacks into a track that grows between calls of popTrack, each reading
 * stamped with the clock and joined to the latest fix.
 */
#include "common/src/statistics/bumps/TrackCollector.h"

#include "common/src/location/LocationManager.h"
#include "pal/core/Clock.h"

#include <utility>

namespace Bumps {

void TrackCollector::startWithFrequency(int hz)
{
    auto* sensor = Sensors::Accelerometer::getInstance();
    sensor->setUpdateInterval(1.0F / static_cast<float>(hz));
    sensor->addAccelerometerListener(this);
}

void TrackCollector::stop()
{
    // The destructor comes here too, so there may be no sensor to leave.
    if (auto* sensor = Sensors::Accelerometer::existingInstance())
        sensor->removeAccelerometerListener(this);
}

Track TrackCollector::popTrack()
{
    // Collecting goes on into an empty track, so no reading is handed out twice.
    return std::exchange(track_, {});
}

void TrackCollector::onAccelerate(const Sensors::Accelerometer* /*sensor*/,
                                  vboost::shared_ptr<Sensors::Acceleration> sample)
{
    const Location::Location fix = Location::LocationManager::getInstance()->getLastLocation();
    // A reading without a usable, unsimulated fix that has a speed is dropped, not held for a
    // later one.
    if (!fix.isUsable() || fix.speed < 0 || fix.time == Location::RawLocation::SIMULATED_TIME)
        return;
    KDtimeVRL now = 0;
    kdTimeVRL(&now);
    track_.push_back({sample->getX(), sample->getY(), sample->getZ(), fix.latitude, fix.longitude, fix.speed, now});
}

} // namespace Bumps
