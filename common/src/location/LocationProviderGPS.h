#pragma once

#include "common/src/location/AbstractSimulator.h"
#include "common/src/location/LocationFilter.h"
#include "common/src/location/LocationProvider.h"
#include "pal/core/Event.h"

namespace Location {

/// Smooths the platform's satellite fixes. It takes all fix and status events of its thread, so there is only one.
class LocationProviderGPS final : public LocationProvider {
public:
    /// The event timestamp that marks a fix as the simulator's.
    static constexpr KDust SIMULATED_TIMESTAMP = -1;

    explicit LocationProviderGPS(LocationManager& manager);

    /// Stops the platform's location service, which would otherwise keep the receiver on.
    ~LocationProviderGPS() override;

    void enable() override;
    void disable() override;

    void setSimulator(Simulator::AbstractSimulator* simulator) { simulator_ = simulator; }

private:
    void callbackStatusUpdated(const KDEvent& event);
    void callbackLocationUpdated(const KDEvent& event);
    [[nodiscard]] bool admits(bool simulated) const;

    LocationFilterAverage filter_;
    Simulator::AbstractSimulator* simulator_ = nullptr;
    Pal::EventSubscription fixes_;
    Pal::EventSubscription statuses_;
};

} // namespace Location
