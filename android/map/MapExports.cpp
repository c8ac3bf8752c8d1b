/*
 * Connects Java's map controller with the app: it creates the native controller, switches jams and
 * the map on or off, and serves the tile cache, the layer list and the start-up parameters. Cache
 * work answers through a Java callback, the rest directly. Layers and parameters cross as binary
 * records, so the reading and writing order here has to match Java's.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniInputStream.h"
#include "android/map/AndroidController.h"
#include "android/map/MapAccess.h"
#include "common/src/io/Collections.h"
#include "common/src/map/GlobalDataStorage.h"
#include "common/src/map/TileLayerController.h"
#include "common/src/settings/Settings.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/startup/StartupController.h"

using Maps::MapController;

namespace {

// Passed to clearCache() in place of a single layer's id.
constexpr int CLEAR_ALL_LAYERS = -1;

/// A void method of a Java object, to be called when the disk cache has answered.
template <class... Args>
auto javaCallback(jobject object, const char* name, const char* signature)
{
    // The method is looked up now, while the object is at hand. Copies of the callback share one
    // global reference, which is released with the last of them, so the Java object lives until
    // the answer has been given.
    return [target = std::make_shared<Jni::GlobalRef<>>(object),
            method = Jni::methodOf(object, name, signature)](Args... args) { Jni::call(*target, method, args...); };
}

/// Null until the first map view has built the pipeline. Java is then answered at once, as by an empty cache.
Orvik::TileManager* tileManager()
{
    return WayvexApp::get() ? WayvexApp::get()->getGlobalDataStorage().getTileManager().get() : nullptr;
}

void writeLayers(IO::OutputStream& out)
{
    std::vector<Orvik::TileLayerFeatures> layers;
    // Slots without features are left out before writing, so Java's collection holds just the
    // layers that are set and its positions are not layer ids.
    for (int id = 0; id < Startup::OrvikStartupData::LAYER_SLOTS; ++id) {
        auto layer = Startup::OrvikStartupData::getInstance()->getLayerFeatures(id);
        if (layer.getId() != Orvik::TileLayerFeatures::UNSET)
            layers.push_back(std::move(layer));
    }
    IO::writeCollection(out, layers, [&](const auto& layer) { out << layer; });
}

/// Keeps the pairs before one that is cut short.
Startup::Params readStartupParams(IO::InputStream& in)
{
    Startup::Params params;
    std::string key;
    std::string value;
    // The failure test follows both reads, so a pair counts only when whole: if the count says 3
    // and the data ends inside the second pair, one pair is returned. A count of zero or less
    // gives no pairs, and a repeated key keeps its last value.
    for (int left = in.readInt(); left > 0 && in.readString(key) && in.readString(value) && !in.hasFailed(); --left)
        params[key] = value;
    return params;
}

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatorvik_MapController_nativeInit(JNIEnv*, jobject self)
{
    // The app is only a condition here; without it Java gets the handle 0.
    return withApp([&](WayvexApp&) { return Jni::toHandle(AndroidController::nativeInit(self)); });
}

extern "C" JNIEXPORT jboolean JNICALL Java_vorlat_vorlatorvik_MapController_isJamsVisible(JNIEnv*, jobject)
{
    return withApp([](WayvexApp& app) { return app.getSettings().jamsVisible.get(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setJamsVisible(JNIEnv*, jobject,
                                                                                       jboolean visible)
{
    withApp([&](WayvexApp& app) { app.getSettings().jamsVisible.set(visible); });
}

extern "C" JNIEXPORT jstring JNICALL Java_vorlat_vorlatorvik_MapController_getVoiceASR(JNIEnv* env, jobject)
{
    return withMap(
        [&](MapController& map) { return Jni::toJava(env, map.getTileLayerController().getVoiceASR()).release(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doSetEnabled(JNIEnv*, jobject, jboolean enabled)
{
    // Reaches the present map only; with none, the request is dropped and not remembered.
    withMap([&](MapController& map) { map.setEnabled(enabled); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doCalcCacheSize(JNIEnv*, jobject,
                                                                                        jobject callback)
{
    Jni::guarded([&] {
        const auto done = javaCallback<jlong>(callback, "onCacheSizeCalculated", "(J)V");
        if (Orvik::TileManager* tiles = tileManager())
            tiles->calcCacheSize(done);
        else
            done(0);
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doClearCache(JNIEnv*, jobject, jobject callback)
{
    Jni::guarded([&] {
        const auto done = javaCallback<>(callback, "onCacheCleared", "()V");
        if (Orvik::TileManager* tiles = tileManager())
            tiles->clearCache(done, CLEAR_ALL_LAYERS);
        else
            done();
    });
}

extern "C" JNIEXPORT jobject JNICALL Java_vorlat_vorlatorvik_MapController_doGetCurrentMapLayers(JNIEnv*, jobject)
{
    return withApp([](WayvexApp&) { return recordForJava(writeLayers).release(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doSetExtraStartupParams(JNIEnv* env, jobject,
                                                                                                jobject buffer)
{
    // With no app the buffer is not even read.
    withApp([&](WayvexApp&) {
        RecordFromJava record(env, buffer);
        Startup::StartupController::getInstance()->updateClientStartupParams(readStartupParams(record));
    });
}

extern "C" JNIEXPORT jboolean JNICALL Java_vorlat_vorlatmaps_MapActivity_checkStreetViewPossibility(JNIEnv*, jobject,
                                                                                                    jint x, jint y)
{
    // Answers for the given point; without a map it is false.
    return withMap([&](MapController& map) { return map.isFeatureAvailable(MetaData::FEATURE_STREET_VIEW, {x, y}); });
}
