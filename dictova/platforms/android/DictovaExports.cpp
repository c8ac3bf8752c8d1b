#include "common/src/io/Bytes.h"
#include "dictova/platforms/android/Bundles.h"
#include "dictova/platforms/android/SdkHandle.h"

namespace {

using Dictova::withSdk;
using Sdk = Dictova::Dictova;

Jni::LocalRef<> toArrayList(const std::vector<std::string>& texts)
{
    auto list = Jni::newObject(Jni::findClass("java/util/ArrayList"), "()V");
    for (const std::string& text : texts)
        Jni::call<bool>(list, "add", "(Ljava/lang/Object;)Z", text);
    return list;
}

void updateFromXml(auto& settings, JNIEnv* env, jbyteArray xml, jstring path)
{
    settings.updateFromXml(IO::asText(Jni::toVector(env, xml)), Jni::toUtf8(env, path));
}

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_vorlat_dictova_impl_Dictova_getHandle(JNIEnv*, jclass)
{
    return Jni::guarded([] { return Jni::toHandle(Sdk::getInstance()); });
}

JNIEXPORT jstring JNICALL Java_vorlat_dictova_impl_Dictova_getVersion(JNIEnv* env, jclass)
{
    return Jni::guarded([&] { return Jni::toJava(env, Sdk::VERSION).release(); });
}

JNIEXPORT jobject JNICALL Java_vorlat_dictova_impl_Dictova_getDictovaSettings(JNIEnv*, jclass, jlong handle)
{
    return withSdk(handle, [](Sdk& sdk) { return dictovaSettingsToBundle(sdk.settings).release(); });
}

JNIEXPORT jobject JNICALL Java_vorlat_dictova_impl_Dictova_getDefaultRecognizerSettings(JNIEnv*, jclass, jlong handle)
{
    return withSdk(handle,
                   [](Sdk& sdk) { return recognizerSettingsToBundle(sdk.defaultRecognizerSettings).release(); });
}

JNIEXPORT jobject JNICALL Java_vorlat_dictova_impl_Dictova_getAvailableLanguages(JNIEnv*, jclass, jlong handle)
{
    return withSdk(handle, [](Sdk&) { return toArrayList(Sdk::getAvailableLanguages()).release(); });
}

JNIEXPORT jboolean JNICALL Java_vorlat_dictova_impl_Dictova_isRecognitionAvailable(JNIEnv*, jclass, jlong handle,
                                                                                   jobject bundle)
{
    return withSdk(handle, [&](Sdk& sdk) {
        return sdk.isRecognitionAvailable(bundleToRecognizerSettings(sdk.defaultRecognizerSettings, bundle));
    });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_Dictova_updateDefaultRecognizerSettings(JNIEnv*, jclass, jlong handle,
                                                                                        jobject bundle)
{
    withSdk(handle, [&](Sdk& sdk) {
        sdk.defaultRecognizerSettings = bundleToRecognizerSettings(sdk.defaultRecognizerSettings, bundle);
    });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_Dictova_updateDefaultRecognizerSettingsFromXml(JNIEnv* env, jclass,
                                                                                               jlong handle,
                                                                                               jbyteArray xml,
                                                                                               jstring path)
{
    withSdk(handle, [&](Sdk& sdk) { updateFromXml(sdk.defaultRecognizerSettings, env, xml, path); });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_Dictova_updateDictovaSettings(JNIEnv*, jclass, jlong handle,
                                                                              jobject bundle)
{
    withSdk(handle, [&](Sdk& sdk) { sdk.settings = bundleToDictovaSettings(sdk.settings, bundle); });
}

JNIEXPORT void JNICALL Java_vorlat_dictova_impl_Dictova_updateDictovaSettingsFromXml(JNIEnv* env, jclass, jlong handle,
                                                                                     jbyteArray xml, jstring path)
{
    withSdk(handle, [&](Sdk& sdk) { updateFromXml(sdk.settings, env, xml, path); });
}

} // extern "C"
