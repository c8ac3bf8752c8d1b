#pragma once

#include "common/src/location/Accelerometer.h"
#include "common/src/statistics/bumps/Track.h"

namespace Bumps {

/// Gathers the accelerometer's readings while there is a fix with a speed. Main thread only.
class TrackCollector final : private Sensors::AccelerometerListener {
public:
    TrackCollector() = default;
    TrackCollector(const TrackCollector&) = delete;
    TrackCollector& operator=(const TrackCollector&) = delete;
    ~TrackCollector() { stop(); }

    /// It must be stopped, and `hz` positive.
    void startWithFrequency(int hz);

    /// The readings so far stay for the next `popTrack`.
    void stop();

    [[nodiscard]] Track popTrack();

private:
    void onAccelerate(const Sensors::Accelerometer* sensor, vboost::shared_ptr<Sensors::Acceleration> sample) override;

    Track track_;
};

} // namespace Bumps
