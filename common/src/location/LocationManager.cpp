/*
 * Runs the satellite and network providers and passes their reports on to the listeners. Providers
 * call back into the `onProvider...` methods, which choose whose precision counts and whether the
 * network has to run. The last location has a mutex and the precision is atomic, while `paused_`
 * and the providers have no lock.
 */
#include "common/src/location/LocationManager.h"

#include "common/src/location/LocationProviderGPS.h"
#include "common/src/location/LocationProviderWireless.h"

namespace Location {

LocationManager::LocationManager()
    : gpsProvider_(std::make_unique<LocationProviderGPS>(*this))
    , wirelessProvider_(std::make_unique<LocationProviderWireless>(*this))
{
    // If the application is paused at this point, the providers stay off until `onResumed`.
    if (!Lifecycle::isAppPaused())
        resume();
}

LocationManager::~LocationManager()
{
    if (!paused_)
        onPaused();
}

void LocationManager::setSimulator(Simulator::AbstractSimulator* simulator)
{
    gpsProvider_->setSimulator(simulator);
}

void LocationManager::resume()
{
    // Cleared before the providers start, since their status changes come back to this object and
    // are judged by it.
    paused_ = false;
    gpsProvider_->enable();
    wirelessProvider_->enable();
}

Location LocationManager::getLastLocation() const
{
    const std::lock_guard lock(lastLocationMutex_);
    return lastLocation_;
}

bool LocationManager::onPaused()
{
    // First, or the loss of the satellites would start the network provider.
    paused_ = true;
    gpsProvider_->disable();
    wirelessProvider_->disable();
    return true;
}

bool LocationManager::onResumed()
{
    resume();
    return true;
}

void LocationManager::onProviderStatusChanged(const LocationProvider& provider)
{
    // Only the loss of satellites while running gets past this line. The network provider's own
    // changes, a return of the satellites and the shutdown in `onPaused` all end here.
    if (&provider != gpsProvider_.get() || areSatellitesAvailable() || paused_)
        return;
    wirelessProvider_->enable();
    setPrecision(wirelessProvider_->getPrecision());
}

void LocationManager::onProviderPrecisionChanged(const LocationProvider& provider)
{
    // The network's precision counts only while satellites are not available, so a late answer
    // cannot replace theirs.
    if (&provider == gpsProvider_.get() || !areSatellitesAvailable())
        setPrecision(provider.getPrecision());
}

void LocationManager::onProviderLocationChanged(const LocationProvider& provider, const Location& location)
{
    if (&provider == gpsProvider_.get()) {
        wirelessProvider_->disable();
        // After an outage the satellites' own precision may be what it was, and so report no change.
        if (areSatellitesAvailable())
            setPrecision(provider.getPrecision());
    }
    {
        // The lock ends before the listeners are called, because one that calls `getLastLocation`
        // would otherwise lock the same mutex twice.
        const std::lock_guard lock(lastLocationMutex_);
        lastLocation_ = location;
    }
    listeners_.notify(&LocationListener::onLocationChanged, this, location);
}

bool LocationManager::areSatellitesAvailable() const
{
    return gpsProvider_->getStatus() == ProviderStatus::AVAILABLE;
}

void LocationManager::setPrecision(LocationPrecision precision)
{
    // Listeners hear only of real changes, and `getPrecision` already returns the new value when
    // they do.
    if (const LocationPrecision previous = precision_.exchange(precision); previous != precision)
        listeners_.notify(&LocationListener::onLocationPrecisionChanged, this, previous, precision);
}

} // namespace Location
