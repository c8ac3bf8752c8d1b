#pragma once

#include "common/src/location/Location.h"

namespace Location {

class LocationManager;

/// The numbers are those of the platform's status event.
enum class ProviderStatus { DISABLED = 0, UNAVAILABLE = 1, AVAILABLE = 2 };

/// A source of fixes that reports to the manager which owns it. Main thread only.
class LocationProvider {
public:
    LocationProvider(const LocationProvider&) = delete;
    LocationProvider& operator=(const LocationProvider&) = delete;
    virtual ~LocationProvider() = default;

    virtual void enable() = 0;
    virtual void disable() = 0;

    [[nodiscard]] ProviderStatus getStatus() const { return status_; }
    [[nodiscard]] LocationPrecision getPrecision() const { return precision_; }
    [[nodiscard]] const Location& getLastLocation() const { return lastLocation_; }

    /// The same for every provider.
    [[nodiscard]] static int getProperties() { return 7; }

protected:
    LocationProvider(const char* name, LocationManager& manager) : name_(name), manager_(manager) {}

    /// Stamps a fix with the present time and derives its world values.
    [[nodiscard]] static Location takenNow(RawLocation raw);

    void setStatus(ProviderStatus status);

    /// These two are logged and ignored while the provider is disabled.
    void changePrecision(LocationPrecision precision);
    void reportNewLocation(const Location& location);

private:
    const char* name_;
    LocationManager& manager_;
    ProviderStatus status_ = ProviderStatus::DISABLED;
    LocationPrecision precision_ = LocationPrecision::NONE;
    Location lastLocation_;
};

} // namespace Location
