#include "pal/device/Services.h"

#include "pal/core/Arithmetic.h"
#include "pal/core/CoreClass.h"
#include "pal/device/ServiceHandle.h"

namespace {

Jni::GlobalRef<> createService(const char* factory, const void* handle)
{
    return Jni::GlobalRef<>(Pal::callCore<jobject>(factory, "(J)Ljava/lang/Object;", Jni::toHandle(handle)));
}

KDServiceVRL* startService(const char* factory, void* owner)
{
    auto service = std::make_unique<KDServiceVRL>();
    service->owner = owner;
    service->object = createService(factory, service.get());
    if (!service->object)
        return nullptr;
    Jni::call(service->object, "start", "()V");
    return service.release();
}

void stopService(KDServiceVRL* handle)
{
    if (const std::unique_ptr<KDServiceVRL> service{handle})
        Jni::call(service->object, "cancel", "()V");
}

} // namespace

class AndroidSensors::AccelerometerImpl {
public:
    explicit AccelerometerImpl(void* owner) : object_(createService("createAccelerometer", owner)) {}
    ~AccelerometerImpl() { disable(); }

    void enable() { Jni::call(object_, "enable", "()V"); }
    void disable() { Jni::call(object_, "disable", "()V"); }
    void setUpdateInterval(jint microseconds) { Jni::call(object_, "setUpdateInterval", "(I)V", microseconds); }

private:
    Jni::GlobalRef<> object_;
};

KDServiceVRL* kdSetCompassVRL(void* owner)
{
    return startService("createCompass", owner);
}

void kdCancelCompassVRL(KDServiceVRL* service)
{
    stopService(service);
}

KDServiceVRL* kdStartListeningNetworkReachabilityStatusVRL(void* owner)
{
    return startService("createNetworkReachabilityListener", owner);
}

void kdStopListeningNetworkReachabilityStatusVRL(KDServiceVRL* service)
{
    stopService(service);
}

KDServiceVRL* kdRequestTelephonyNetworkInfoVRL(void* owner)
{
    return startService("createTelephonyNetworkInfoRequest", owner);
}

void kdCancelTelephonyNetworkInfoVRL(KDServiceVRL* service)
{
    stopService(service);
}

KDServiceVRL* kdRequestTelephonySignalStrengthInfoVRL(void* owner)
{
    return startService("createSignalStrengthRequest", owner);
}

void kdCancelTelephonySignalStrengthInfoRequestVRL(KDServiceVRL* service)
{
    stopService(service);
}

KDServiceVRL* kdStartWifiScanVRL(void* owner)
{
    return startService("createWifiScanRequest", owner);
}

void kdCancelWifiScanVRL(KDServiceVRL* service)
{
    stopService(service);
}

KDServiceVRL* kdStartListeningProximityEventsVRL(void* owner)
{
    return startService("createProximityListener", owner);
}

void kdStopListeningProximityEventsVRL(KDServiceVRL* service)
{
    stopService(service);
}

void kdStartListeningCurrentTelephonyNetworkVRL()
{
    Pal::callCore("startListeningCurrentTelephonyNetwork", "()V");
}

void kdStopListeningCurrentTelephonyNetworkVRL()
{
    Pal::callCore("stopListeningCurrentTelephonyNetwork", "()V");
}

void kdStartListeningTelephonySignalStrengthVRL()
{
    Pal::callCore("startListeningTelephonySignalStrength", "()V");
}

void kdStopListeningTelephonySignalStrengthVRL()
{
    Pal::callCore("stopListeningTelephonySignalStrength", "()V");
}

void kdLocationStartVRL()
{
    Pal::callCore("startGPS", "()V");
}

void kdLocationStopVRL()
{
    Pal::callCore("stopGPS", "()V");
}

KDAccelerometerVRL* kdAcquireAccelerometerVRL(void* owner)
{
    return new KDAccelerometerVRL(owner);
}

void kdEnableAccelerometerVRL(KDAccelerometerVRL* accelerometer)
{
    accelerometer->enable();
}

void kdDisableAccelerometerVRL(KDAccelerometerVRL* accelerometer)
{
    accelerometer->disable();
}

void kdSetAccelerometerUpdateIntervalVRL(KDAccelerometerVRL* accelerometer, float seconds)
{
    // In single precision: widened first, 0.02 s would come to 19999.
    constexpr float MICROSECONDS_PER_SECOND = 1e6F;
    accelerometer->setUpdateInterval(Pal::saturate(seconds * MICROSECONDS_PER_SECOND));
}

void kdDismissAccelerometerVRL(KDAccelerometerVRL* accelerometer)
{
    delete accelerometer;
}
