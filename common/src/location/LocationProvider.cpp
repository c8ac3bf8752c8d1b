/*
 * Holds the state that both kinds of provider share and reports changes of it to the manager. A
 * provider has to leave the disabled state through `setStatus` before its precision or fixes get
 * through.
 */
#include "common/src/location/LocationProvider.h"

#include "common/src/location/LocationManager.h"
#include "common/src/util/Logger.h"
#include "pal/core/Clock.h"

#include <utility>

namespace Location {

Location LocationProvider::takenNow(RawLocation raw)
{
    // Overwrites whatever times the caller put into `raw`.
    raw.time = kdTime();
    raw.timestampNs = kdGetTimeUST();
    return Location::fromRaw(raw);
}

void LocationProvider::setStatus(ProviderStatus status)
{
    // The new status is stored before the manager is called, because the manager reads it back
    // through `getStatus`. Setting the same status again reports nothing.
    if (std::exchange(status_, status) != status)
        manager_.onProviderStatusChanged(*this);
}

void LocationProvider::changePrecision(LocationPrecision precision)
{
    if (status_ == ProviderStatus::DISABLED) {
        Logger::log(Logger::LEVEL_ERROR,
                    "LocationProvider::changePrecision: %s: Precision change reported in an incorrect state (%d)",
                    name_, static_cast<int>(status_));
    } else if (std::exchange(precision_, precision) != precision) {
        manager_.onProviderPrecisionChanged(*this);
    }
}

void LocationProvider::reportNewLocation(const Location& location)
{
    if (status_ == ProviderStatus::DISABLED) {
        Logger::log(Logger::LEVEL_ERROR,
                    "LocationProvider::reportNewLocation: %s: Location reported in an incorrect state (%d)", name_,
                    static_cast<int>(status_));
        return;
    }
    // Stored first, so that `getLastLocation` already returns this fix while the manager handles
    // it.
    lastLocation_ = location;
    manager_.onProviderLocationChanged(*this, location);
}

} // namespace Location
