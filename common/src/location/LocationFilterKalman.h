#pragma once

#include "common/src/location/LocationFilter.h"

#include <optional>

namespace Location {

/// Blends each fix with the position that its speed and course predict, trusting it according to its accuracy.
/// An alternative to the averaging chain that no provider uses.
class LocationFilterKalman final : public LocationFilter {
public:
    Location filter(const Location& in) override;
    void reset() override { origin_.reset(); }

private:
    /// The transition is the identity and all noise is diagonal, so each value is a filter of its own.
    struct Axis {
        float estimate = 0;
        float variance = 1;
        float lastMeasurement = 0;

        void step(float movement, float measurement, float measurementNoise);
    };

    [[nodiscard]] Location adjustLocation(Location location) const;

    std::optional<Location> origin_; ///< The first fix. `x_` and `y_` count from it, to keep their precision.
    int64_t lastTime_ = 0;
    Axis x_;
    Axis y_;
    Axis extra_;
};

} // namespace Location
