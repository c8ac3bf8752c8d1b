/*
 * Exchanges the settings with Java as one record in which values are known by position alone.
 * Loading and storing both walk the same list of settings, so the two directions cannot drift
 * apart. Storing sets the values one by one and then saves them.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniInputStream.h"
#include "android/map/MapAccess.h"
#include "common/src/settings/Settings.h"

namespace {

/// Visits the values that Java sees, in the order of their record.
template <class Visit>
void forEachExchangedValue(Settings& settings, Visit&& visit)
{
    // The comma fold visits the arguments strictly from left to right, which is what fixes the
    // order of the record.
    const auto each = [&](auto&... values) { (visit(values), ...); };
    // Java reads and writes the same sequence, so adding, removing or moving an entry here needs
    // the same change there.
    each(settings.raster, settings.camera2D, settings.nightMode, settings.rasterMode, settings.jamsVisible,
         settings.uuid, settings.javaNumber, settings.javaFirstFlag, settings.production, settings.javaSecondFlag,
         settings.hd, settings.language, settings.startupHost, settings.thinRoute, settings.rotation3D);
}

// Whatever is neither a bool nor a string crosses as a 32-bit integer, and the cast in readValue()
// turns it back into T.
template <class T>
void writeValue(IO::OutputStream& out, const ObservableValue<T>& value)
{
    if constexpr (std::is_same_v<T, bool>)
        out.writeBool(value.get());
    else if constexpr (std::is_same_v<T, std::string>)
        out.writeString(value.get());
    else
        out.writeInt(static_cast<int32_t>(value.get()));
}

template <class T>
void readValue(IO::InputStream& in, ObservableValue<T>& value)
{
    if constexpr (std::is_same_v<T, bool>)
        value.set(in.readBool());
    else if constexpr (std::is_same_v<T, std::string>)
        value.set(in.readString());
    else
        value.set(static_cast<T>(in.readInt()));
}

} // namespace

extern "C" JNIEXPORT jobject JNICALL Java_vorlat_vorlatorvik_OrvikSettings_doLoad(JNIEnv*, jobject)
{
    return withApp([](WayvexApp& app) {
        const auto write = [&](IO::OutputStream& out) {
            forEachExchangedValue(app.getSettings(), [&](const auto& value) { writeValue(out, value); });
        };
        return recordForJava(write).release();
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_OrvikSettings_doStore(JNIEnv* env, jobject, jobject buffer)
{
    withApp([&](WayvexApp& app) {
        RecordFromJava record(env, buffer);
        // Each set() takes effect as its value is read, so observers may see new and old settings
        // side by side until the walk ends.
        forEachExchangedValue(app.getSettings(), [&](auto& value) { readValue(record, value); });
        // The values are in force all the same; Java hears that they last only as long as the process.
        if (!app.getSettings().save())
            env->ThrowNew(Jni::findClass("java/io/IOException").get(), "the settings could not be saved");
    });
}
