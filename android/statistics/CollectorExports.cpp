/*
 * Passes on/off switches and text values from Java to the bumps, traffic and network collectors of
 * the app. The Java methods are static and bring no handle, so each export reaches its collector
 * through the app object that withApp supplies. The switches call their collector directly, while
 * the text values share setText, which is told by a member pointer which setter to run. No state
 * is kept here.
 */
#include "android/map/MapAccess.h"
#include "common/src/statistics/bumps/Manager.h"
#include "common/src/statistics/traffic/TrafficCollector.h"
#include "common/src/statistics/wifipool/NetworkCollector.h"

namespace {

using Statistics::NetworkCollectorWrapper;

// Given &NetworkCollectorWrapper::setModel, this runs setModel on the app's network collector with
// the text in UTF-8. A setter fits only if it takes a std::string by value and returns nothing.
void setText(void (NetworkCollectorWrapper::*setter)(std::string), JNIEnv* env, jstring text)
{
    // The parentheses around the .* expression are needed, as a call binds tighter than .* does.
    withApp([&](WayvexApp& app) { (app.getNetworkCollector().*setter)(Jni::toUtf8(env, text)); });
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_BumpsCollector_enableByUser(JNIEnv*, jclass,
                                                                                                 jboolean enabled)
{
    // A jboolean is an 8-bit integer, so the comparison makes a proper bool of it: any value but 0
    // enables.
    withApp([&](WayvexApp& app) { app.getBumpsManager().enableByUser(enabled != JNI_FALSE); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_TrafficCollector_enableByUser(JNIEnv*, jclass,
                                                                                                   jboolean enabled)
{
    withApp([&](WayvexApp& app) { app.getTrafficCollector().enableByUser(enabled != JNI_FALSE); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_NetworkCollector_enableByUser(JNIEnv*, jclass,
                                                                                                   jboolean enabled)
{
    // Affects the network collector alone. The text setters below do not look at this switch and
    // can be called before or after it.
    withApp([&](WayvexApp& app) { app.getNetworkCollector().enableByUser(enabled != JNI_FALSE); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_NetworkCollector_setAppPlatform(JNIEnv* env,
                                                                                                     jclass,
                                                                                                     jstring platform)
{
    setText(&NetworkCollectorWrapper::setAppPlatform, env, platform);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_NetworkCollector_setClid(JNIEnv* env, jclass,
                                                                                              jstring clid)
{
    setText(&NetworkCollectorWrapper::setClid, env, clid);
}

// setManufacter is part of the symbol by which Java finds this function, so it must match the name
// of the Java method letter for letter.
extern "C" JNIEXPORT void JNICALL
Java_vorlat_vorlatorvik_statistics_NetworkCollector_setManufacter(JNIEnv* env, jclass, jstring manufacturer)
{
    setText(&NetworkCollectorWrapper::setManufacter, env, manufacturer);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_NetworkCollector_setAppVersion(JNIEnv* env, jclass,
                                                                                                    jstring version)
{
    setText(&NetworkCollectorWrapper::setAppVersion, env, version);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_NetworkCollector_setModel(JNIEnv* env, jclass,
                                                                                               jstring model)
{
    setText(&NetworkCollectorWrapper::setModel, env, model);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_statistics_NetworkCollector_setApiKey(JNIEnv* env, jclass,
                                                                                                jstring key)
{
    // A null key is ignored and leaves an earlier key in place, while an empty string is not null
    // and is passed on.
    if (key)
        setText(&NetworkCollectorWrapper::setApiKey, env, key);
}
