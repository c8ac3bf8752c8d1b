#pragma once

#include "common/src/location/LbsNetworkRequest.h"
#include "common/src/location/LocationProvider.h"
#include "common/src/util/Timer.h"

namespace Location {

/// Asks the positioning service at once and then periodically. A request that has not been answered by the next tick
/// is given up.
class LocationProviderWireless final : public LocationProvider {
public:
    explicit LocationProviderWireless(LocationManager& manager);

    /// Restarts the cycle if it is running.
    void enable() override;
    void disable() override;

private:
    void onTimerEvent();
    void onLbsNetworkRequestCompleted(const Wireless::LbsNetworkRequest::Response& response);

    Wireless::LbsNetworkRequest request_;
    Util::Timer timer_;
};

} // namespace Location
