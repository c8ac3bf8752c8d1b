#include "pal/core/Arithmetic.h"
#include "pal/core/Clock.h"
#include "pal/device/ServiceHandle.h"
#include "pal/device/Services.h"
#include "pal/jni/Jni.h"

namespace {

constexpr size_t MAX_OPERATOR_ID_BYTES = 16;
constexpr size_t MAX_COUNTRY_CODE_BYTES = 8;

void post(KDEventType type, void* owner, const KDEventData& data = {})
{
    KDEvent* event = Pal::createEvent(type, owner, kdGetTimeUST());
    event->data = data;
    kdPostEvent(event);
}

template <class Payload>
void postPayload(KDEventType type, void* owner, Payload payload)
{
    KDEvent* event = Pal::createEvent(type, owner, kdGetTimeUST());
    Pal::setPayload(*event, std::make_unique<Payload>(std::move(payload)));
    kdPostEvent(event);
}

/// Runs an export's body with the owner of the service that Java answers for.
template <class Body>
void answer(jlong handle, Body body)
{
    Jni::guarded([&] {
        if (const auto* service = Jni::fromHandle<KDServiceVRL>(handle))
            body(service->owner);
    });
}

KDTelephonyNetworkInfoVRL toCell(JNIEnv* env, jboolean valid, jint cellId, jint areaCode, jstring operatorId,
                                 jstring countryCode)
{
    if (!valid)
        return {};
    return {.valid = true,
            .cellId = cellId,
            .locationAreaCode = areaCode,
            .operatorId = Jni::toUtf8(env, operatorId).substr(0, MAX_OPERATOR_ID_BYTES),
            .countryCode = Jni::toUtf8(env, countryCode).substr(0, MAX_COUNTRY_CODE_BYTES)};
}

/// The levels count the access points; a BSSID or a name that Java leaves out is empty.
KDWifiScanResultVRL toScan(std::vector<std::string> bssids, std::vector<std::string> names,
                           const std::vector<jint>& levels)
{
    bssids.resize(levels.size());
    names.resize(levels.size());
    KDWifiScanResultVRL scan;
    for (size_t i = 0; i < levels.size(); ++i)
        scan.accessPoints.push_back({std::move(bssids[i]), std::move(names[i]), levels[i]});
    return scan;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_vorlat_core_Compass_signal(JNIEnv*, jobject, jlong handle, jfloat azimuth)
{
    answer(handle, [&](void* owner) { post(KD_EVENT_COMPASS_VRL, owner, {.value = Pal::saturate(azimuth)}); });
}

JNIEXPORT void JNICALL Java_vorlat_core_NetworkReachabilityListener_signal(JNIEnv*, jobject, jlong handle)
{
    answer(handle, [](void* owner) { post(KD_EVENT_REACHABILITY_VRL, owner); });
}

JNIEXPORT void JNICALL Java_vorlat_core_ProximityListener_signal(JNIEnv*, jobject, jlong handle, jboolean near)
{
    answer(handle, [&](void* owner) { post(KD_EVENT_PROXIMITY_VRL, owner, {.near = near != JNI_FALSE}); });
}

JNIEXPORT void JNICALL Java_vorlat_core_TelephonyNetworkInfoRequest_signal(JNIEnv* env, jobject, jlong handle,
                                                                           jboolean valid, jint cellId, jint areaCode,
                                                                           jstring operatorId, jstring countryCode)
{
    answer(handle, [&](void* owner) {
        postPayload(KD_EVENT_TELEPHONY_INFO_VRL, owner, toCell(env, valid, cellId, areaCode, operatorId, countryCode));
        palDeliverEvents();
    });
}

JNIEXPORT void JNICALL Java_vorlat_core_SignalStrengthRequest_signal(JNIEnv*, jobject, jlong handle, jboolean success,
                                                                     jint strength)
{
    answer(handle, [&](void* owner) {
        post(KD_EVENT_SIGNAL_STRENGTH_VRL, owner, {.signal = {success != JNI_FALSE, strength}});
        palDeliverEvents();
    });
}

JNIEXPORT void JNICALL Java_vorlat_core_WifiScanRequest_signal(JNIEnv* env, jobject, jlong handle, jobjectArray bssids,
                                                               jobjectArray names, jintArray levels)
{
    answer(handle, [&](void* owner) {
        postPayload(KD_EVENT_WIFI_SCAN_VRL, owner,
                    toScan(Jni::toStrings(env, bssids), Jni::toStrings(env, names), Jni::toVector(env, levels)));
        palDeliverEvents();
    });
}

JNIEXPORT void JNICALL Java_vorlat_core_TelephonyListener_signal(JNIEnv* env, jobject, jboolean valid, jint cellId,
                                                                 jint areaCode, jstring operatorId, jstring countryCode)
{
    Jni::guarded([&] {
        postPayload(KD_EVENT_TELEPHONY_CHANGED_VRL, nullptr,
                    toCell(env, valid, cellId, areaCode, operatorId, countryCode));
        palDeliverEvents();
    });
}

JNIEXPORT void JNICALL Java_vorlat_core_SignalStrengthListener_signal(JNIEnv*, jobject, jint strength)
{
    Jni::guarded([&] {
        post(KD_EVENT_SIGNAL_STRENGTH_CHANGED_VRL, nullptr, {.signal = {true, strength}});
        palDeliverEvents();
    });
}

JNIEXPORT void JNICALL Java_vorlat_core_Accelerometer_postAccelerometerEvent(JNIEnv*, jobject, jlong owner, jfloat x,
                                                                             jfloat y, jfloat z)
{
    Jni::guarded([&] {
        postPayload(KD_EVENT_ACCELEROMETER_VRL, Jni::fromHandle<void>(owner), KDAccelerationVRL{x, y, z});
    });
}

} // extern "C"
