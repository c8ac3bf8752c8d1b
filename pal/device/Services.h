#pragma once

#include "pal/core/Event.h"

#include <string>
#include <vector>

// The phone's radios and sensors. They answer with events on the main thread; `owner` becomes the event's userptr.

/// The other fields are zero and empty when it is not valid.
struct KDTelephonyNetworkInfoVRL {
    bool valid = false;
    int cellId = 0;
    int locationAreaCode = 0;
    std::string operatorId;  ///< At most 16 bytes.
    std::string countryCode; ///< At most 8 bytes.
};

struct KDWifiScanResultVRL {
    struct AccessPoint {
        std::string bssid;
        std::string name;
        int level = 0;
    };

    std::vector<AccessPoint> accessPoints;
};

struct KDAccelerationVRL {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// A running Java service. It is released by the matching cancel or stop call, which ignores null.
/// A start call returns null when Java cannot create the service; no event follows then.
struct KDServiceVRL;

[[nodiscard]] KDServiceVRL* kdSetCompassVRL(void* owner);
void kdCancelCompassVRL(KDServiceVRL* service);

[[nodiscard]] KDServiceVRL* kdStartListeningNetworkReachabilityStatusVRL(void* owner);
void kdStopListeningNetworkReachabilityStatusVRL(KDServiceVRL* service);

[[nodiscard]] KDServiceVRL* kdRequestTelephonyNetworkInfoVRL(void* owner);
void kdCancelTelephonyNetworkInfoVRL(KDServiceVRL* service);

[[nodiscard]] KDServiceVRL* kdRequestTelephonySignalStrengthInfoVRL(void* owner);
void kdCancelTelephonySignalStrengthInfoRequestVRL(KDServiceVRL* service);

[[nodiscard]] KDServiceVRL* kdStartWifiScanVRL(void* owner);
void kdCancelWifiScanVRL(KDServiceVRL* service);

[[nodiscard]] KDServiceVRL* kdStartListeningProximityEventsVRL(void* owner);
void kdStopListeningProximityEventsVRL(KDServiceVRL* service);

// The events of the following three subscriptions carry no userptr.

void kdStartListeningCurrentTelephonyNetworkVRL();
void kdStopListeningCurrentTelephonyNetworkVRL();

void kdStartListeningTelephonySignalStrengthVRL();
void kdStopListeningTelephonySignalStrengthVRL();

void kdLocationStartVRL();
void kdLocationStopVRL();

namespace AndroidSensors {
class AccelerometerImpl;
}
using KDAccelerometerVRL = AndroidSensors::AccelerometerImpl;

/// The sensor starts switched off. Never null.
[[nodiscard]] KDAccelerometerVRL* kdAcquireAccelerometerVRL(void* owner);
void kdEnableAccelerometerVRL(KDAccelerometerVRL* accelerometer);
void kdDisableAccelerometerVRL(KDAccelerometerVRL* accelerometer);
void kdSetAccelerometerUpdateIntervalVRL(KDAccelerometerVRL* accelerometer, float seconds);

/// Switches the sensor off and releases it; ignores null.
void kdDismissAccelerometerVRL(KDAccelerometerVRL* accelerometer);

namespace Pal {

/// Runs one of the services that have a handle for its own lifetime, and receives its events. The handler may
/// destroy it.
class ServiceSubscription {
public:
    using Start = KDServiceVRL* (*)(void* owner);
    using Stop = void (*)(KDServiceVRL* service);

    ServiceSubscription(KDEventType type, Start start, Stop stop, EventSubscription::Handler handler)
        : events_(type, this, std::move(handler))
        , start_(start)
        , service_(start(this), stop)
    {}

    /// Stops the service and starts it anew. The events that it has already sent still arrive.
    void restart()
    {
        service_.reset();
        service_.reset(start_(this));
    }

private:
    EventSubscription events_;
    Start start_;
    std::unique_ptr<KDServiceVRL, Stop> service_;
};

} // namespace Pal
