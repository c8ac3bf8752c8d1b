#pragma once

#include "pal/device/Services.h"

#include <functional>
#include <optional>

namespace Sensor {

/// One subscription to the phone's compass. Main thread only; the callback may cancel, restart or destroy it.
class Compass {
public:
    using Callback = std::function<void(int azimuthDegrees)>;

    /// Replaces a running subscription.
    void start(Callback callback)
    {
        readings_.emplace(KD_EVENT_COMPASS_VRL, kdSetCompassVRL, kdCancelCompassVRL,
                          [callback = std::move(callback)](const KDEvent& event) { callback(event.data.value); });
    }

    void cancel() { readings_.reset(); }
    [[nodiscard]] bool isStarted() const { return readings_.has_value(); }

private:
    std::optional<Pal::ServiceSubscription> readings_;
};

} // namespace Sensor
