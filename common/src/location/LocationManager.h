#pragma once

#include "common/src/location/LocationListener.h"
#include "common/src/util/Singleton.h"
#include "pal/core/ListenerList.h"
#include "pal/core/PauseResumeHandler.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Simulator {
class AbstractSimulator;
}

namespace Location {

class LocationProvider;
class LocationProviderGPS;
class LocationProviderWireless;
enum class ProviderStatus;

/// The one source of positions. Satellites and the network both start on resume; the first satellite fix stops the
/// network until the satellites are lost again. Both stop while the application is paused.
/// Main thread only, except that any thread may read the last location and the precision once it exists.
class LocationManager final : public Util::Singleton<LocationManager>, public Lifecycle::PauseResumeListener {
public:
    LocationManager();
    ~LocationManager() override;

    /// Listeners are not owned. One that is added twice is called twice.
    void addLocationListener(LocationListener* listener) { listeners_.add(listener); }
    void removeLocationListener(LocationListener* listener) { listeners_.removeFirst(listener); }

    /// Without a simulator, simulated fixes are dropped. It is not owned; null removes it.
    void setSimulator(Simulator::AbstractSimulator* simulator);

    void resume();

    /// Not usable until the first fix.
    [[nodiscard]] Location getLastLocation() const;

    /// That of the satellites while the platform reports them as available, even if they have given no fix yet.
    [[nodiscard]] LocationPrecision getPrecision() const { return precision_; }

    bool onPaused() override;
    bool onResumed() override;

private:
    friend class LocationProvider;

    void onProviderStatusChanged(const LocationProvider& provider);
    void onProviderPrecisionChanged(const LocationProvider& provider);
    void onProviderLocationChanged(const LocationProvider& provider, const Location& location);

    [[nodiscard]] bool areSatellitesAvailable() const;
    void setPrecision(LocationPrecision precision);

    Pal::ListenerList<LocationListener*> listeners_;
    std::unique_ptr<LocationProviderGPS> gpsProvider_;
    std::unique_ptr<LocationProviderWireless> wirelessProvider_;
    Lifecycle::PauseResumeSubscription pauseSubscription_{this};
    mutable std::mutex lastLocationMutex_;
    Location lastLocation_;
    std::atomic<LocationPrecision> precision_ = LocationPrecision::NONE;
    bool paused_ = true;
};

} // namespace Location
