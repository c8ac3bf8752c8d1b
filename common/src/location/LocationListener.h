#pragma once

#include "common/src/location/Location.h"

namespace Location {

class LocationManager;

/// Called on the main thread. A listener may add and remove listeners, itself included, from inside a call.
class LocationListener {
public:
    virtual void onLocationChanged(LocationManager*, const Location&) {}
    virtual void onLocationPrecisionChanged(LocationManager*, LocationPrecision /*previous*/,
                                            LocationPrecision /*current*/)
    {}

protected:
    ~LocationListener() = default;
};

} // namespace Location
