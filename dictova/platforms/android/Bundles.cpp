#include "dictova/platforms/android/Bundles.h"

#include "pal/core/Log.h"
#include "pal/jni/Jni.h"

#include <algorithm>

namespace Dictova {
namespace {

using Key = std::string_view;

void put(Jni::Ref<> bundle, Key key, const std::string& value)
{
    Jni::call(bundle, "putString", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

void put(Jni::Ref<> bundle, Key key, bool value)
{
    Jni::call(bundle, "putBoolean", "(Ljava/lang/String;Z)V", key, value);
}

void put(Jni::Ref<> bundle, Key key, std::integral auto value)
{
    Jni::call(bundle, "putInt", "(Ljava/lang/String;I)V", key, static_cast<jint>(value));
}

void put(Jni::Ref<> bundle, Key key, float value)
{
    Jni::call(bundle, "putFloat", "(Ljava/lang/String;F)V", key, value);
}

void put(Jni::Ref<> bundle, Key key, const LatLon& value)
{
    const auto location =
        Jni::newObject(Jni::findClass("android/location/Location"), "(Ljava/lang/String;)V", "Dictova");
    Jni::call(location, "setLatitude", "(D)V", jdouble{value.lat});
    Jni::call(location, "setLongitude", "(D)V", jdouble{value.lon});
    Jni::call(bundle, "putParcelable", "(Ljava/lang/String;Landroid/os/Parcelable;)V", key, location);
}

Jni::LocalRef<> objectIn(Jni::Ref<> bundle, Key key)
{
    return Jni::call<jobject>(bundle, "get", "(Ljava/lang/String;)Ljava/lang/Object;", key);
}

void get(Jni::Ref<> bundle, Key key, std::string& value)
{
    if (const auto text = Jni::call<jstring>(bundle, "getString", "(Ljava/lang/String;)Ljava/lang/String;", key))
        value = JniString::jStringToStdString(text.get());
}

void get(Jni::Ref<> bundle, Key key, bool& value)
{
    value = Jni::call<bool>(bundle, "getBoolean", "(Ljava/lang/String;)Z", key);
}

template <std::integral Integer>
void get(Jni::Ref<> bundle, Key key, Integer& value)
{
    value = static_cast<Integer>(Jni::call<jint>(bundle, "getInt", "(Ljava/lang/String;)I", key));
}

void get(Jni::Ref<> bundle, Key key, float& value)
{
    value = Jni::call<jfloat>(bundle, "getFloat", "(Ljava/lang/String;)F", key);
}

void get(Jni::Ref<> bundle, Key key, LatLon& value)
{
    const auto location = objectIn(bundle, key);
    const auto latitude = Jni::tryCall<jdouble>(location, Jni::methodOf(location, "getLatitude", "()D"));
    const auto longitude = Jni::tryCall<jdouble>(location, Jni::methodOf(location, "getLongitude", "()D"));
    if (latitude && longitude)
        value = {static_cast<float>(*latitude), static_cast<float>(*longitude)};
}

std::vector<std::string> keysOf(Jni::Ref<> bundle)
{
    const auto set = Jni::call<jobject>(bundle, "keySet", "()Ljava/util/Set;");
    return Jni::toStrings(kdGetJNIEnvVRL(), Jni::call<jobjectArray>(set, "toArray", "()[Ljava/lang/Object;").get());
}

template <class Record>
Jni::LocalRef<> toBundle(const Record& record)
{
    auto bundle = Jni::newObject(Jni::findClass("android/os/Bundle"), "()V");
    for (const auto& field : Record::fields())
        std::visit([&](auto member) { put(bundle, field.bundleKey, record.*member); }, field.member);
    return bundle;
}

template <class Record>
Record fromBundle(Record record, jobject bundle, const char* recordName)
{
    const auto fields = Record::fields();
    for (const std::string& key : keysOf(bundle)) {
        const auto field =
            std::find_if(fields.begin(), fields.end(), [&](const auto& each) { return each.bundleKey == key; });
        if (field == fields.end())
            kdLogFormatMessage("Bundles.cpp:bundleTo%s: unknown %s key: %s", recordName, recordName, key.c_str());
        else if (objectIn(bundle, key))
            std::visit([&](auto member) { get(bundle, key, record.*member); }, field->member);
    }
    return record;
}

} // namespace

Jni::LocalRef<> recognizerSettingsToBundle(const RecognizerSettings& settings)
{
    return toBundle(settings);
}

Jni::LocalRef<> dictovaSettingsToBundle(const DictovaSettings& settings)
{
    return toBundle(settings);
}

RecognizerSettings bundleToRecognizerSettings(RecognizerSettings base, jobject bundle)
{
    return fromBundle(std::move(base), bundle, "RecognizerSettings");
}

DictovaSettings bundleToDictovaSettings(DictovaSettings base, jobject bundle)
{
    return fromBundle(std::move(base), bundle, "DictovaSettings");
}

} // namespace Dictova
