#pragma once

#include "pal/core/Types.h"

#include <vector>

namespace Bumps {

/// One reading of the accelerometer, with the fix that was the latest when it was taken.
struct Acceleration {
    float x = 0;
    float y = 0;
    float z = 0;
    float latitude = 0;
    float longitude = 0;
    float speed = 0;    ///< Metres per second.
    KDtimeVRL time = 0; ///< Of the reading, not of the fix.
};

/// In order of arrival.
using Track = std::vector<Acceleration>;

class TrackEvaluator {
public:
    /// Whether a reading lies more than three standard deviations from the mean of its axis.
    /// The server wants the smooth roads too, so the uploader does not ask.
    [[nodiscard]] static bool shouldBeUploaded(const Track& track);
};

} // namespace Bumps
