#pragma once

#include "pal/device/Services.h"

#include <functional>
#include <memory>
#include <optional>

namespace Sensor {

/// One subscription to the phone's compass. Main thread only; the callback may cancel, restart or destroy it.
class Compass {
public:
    using Callback = std::function<void(int azimuthDegrees)>;

    /// Replaces a running subscription. A reading that is already on its way goes to the new callback, since it is the
    /// same compass's.
    void start(Callback callback)
    {
        callback_ = std::make_shared<const Callback>(std::move(callback));
        if (readings_) {
            readings_->restart();
            return;
        }
        readings_.emplace(KD_EVENT_COMPASS_VRL, kdSetCompassVRL, kdCancelCompassVRL, [this](const KDEvent& event) {
            const std::shared_ptr<const Callback> callback = callback_;
            (*callback)(event.data.value);
        });
    }

    /// No reading reaches the callback after this.
    void cancel()
    {
        readings_.reset();
        callback_.reset();
    }

    [[nodiscard]] bool isStarted() const { return readings_.has_value(); }

private:
    std::shared_ptr<const Callback> callback_;
    std::optional<Pal::ServiceSubscription> readings_;
};

} // namespace Sensor
