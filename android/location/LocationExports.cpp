#include "android/location/AndroidLocationManager.h"
#include "android/map/AndroidController.h"
#include "android/map/MapAccess.h"
#include "common/src/location/LocationManager.h"
#include "common/src/map/overlay/MyPosition.h"

namespace {

Location::RawLocation lastLocation()
{
    return WayvexApp::getView() ? Location::LocationManager::getInstance()->getLastLocation()
                                : Location::RawLocation::unknown;
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_location_LocationManager_doStart(JNIEnv*, jobject self)
{
    withController([&](AndroidController& controller) { controller.initLocationManager(self); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_location_LocationManager_doStop(JNIEnv*, jobject)
{
    withController([](AndroidController& controller) { controller.resetLocationManager(); });
}

extern "C" JNIEXPORT jint JNICALL Java_vorlat_vorlatorvik_location_LocationManager_getPrecision(JNIEnv*, jobject)
{
    return withMap([](auto&) { return static_cast<jint>(Location::LocationManager::getInstance()->getPrecision()); });
}

extern "C" JNIEXPORT jobject JNICALL Java_vorlat_vorlatorvik_location_LocationManager_getLastLocationNative(JNIEnv*,
                                                                                                            jobject)
{
    return Jni::guarded(
        [] { return recordForJava([](auto& out) { writeLocationRecord(out, lastLocation()); }).release(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_location_MyLocationOverlay_cacheDirectionBitmap(
    JNIEnv* env, jobject, jobject pixels, jint width, jint height, jint shownWidth, jint shownHeight)
{
    withMap([&](auto&) {
        if (width < 1 || height < 1)
            return;
        if (auto image = Image::createImage(Jni::bytesOf(env, pixels), static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), Image::RGBA_BITS))
            WayvexApp::getView()->getMyPosition()->setDirectionImage(std::move(image), {shownWidth, shownHeight});
    });
}
