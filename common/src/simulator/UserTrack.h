#pragma once

#include <cstdint>
#include <vector>

namespace Track {

struct TrackPoint {
    /// That of a satellite fix with a direction.
    static constexpr int USUAL_PRECISION = 2;

    float latitude = 0;
    float longitude = 0;
    float elevation = 0; ///< Metres.
    float speed = -1;    ///< Metres per second; negative when there is none.
    float course = -1;   ///< Degrees; negative when there is none.
    float accuracy = 0;  ///< Metres.
    int precision = USUAL_PRECISION;
    int64_t time = 0; ///< Seconds since the epoch.
    bool segmentEnd = false;

    bool operator==(const TrackPoint&) const = default;
};

struct UserTrack {
    std::vector<TrackPoint> points;
    bool uploaded = false; ///< Written to a file, but never read from one.
};

} // namespace Track
