/*
 * Lets Java request widget layers, configs and descriptions, and cancel them. nativeInit builds a
 * chain: the listener sits in an AndroidWidgetProvider, which is given to a WidgetProvider, which
 * belongs to the holder whose handle Java keeps. The request exports turn their arguments into the
 * engine's types and start the request, and results return through that chain to the listener.
 * nativeClose must be the last call with a handle. isGpsBusesInMeta stands apart, as it takes no
 * handle and asks the map.
 */
#include "android/bridge/JniInputStream.h"
#include "android/bridge/JniUtils.h"
#include "android/map/MapAccess.h"
#include "android/widgets/AndroidWidgetProvider.h"
#include "common/ext/widgets/WidgetProvider.h"
#include "common/src/map/TileLayerController.h"

using Widget::WidgetInfo;
using Widget::WidgetProvider;

namespace {

/// The only owner of the provider, so that closing the handle silences it, even from inside a callback.
struct WidgetManagerHolder {
    vboost::shared_ptr<WidgetProvider> provider;
};

// The provider can be dereferenced without a check, because nativeInit alone makes holders and
// always fills them. The body gets a plain reference and must not keep it, since the holder may be
// gone later.
template <class Body>
void withProvider(jlong handle, Body body)
{
    JniUtils::withHandle<WidgetManagerHolder>(handle, [&](WidgetManagerHolder& holder) { body(*holder.provider); });
}

// Only 0 means a zip; any other number, such as 1 or -1, counts as resources.
WidgetInfo::StoringType storingTypeOf(jint javaType)
{
    // Must equal the number that Java uses for a zip.
    constexpr jint JAVA_ZIP = 0;
    return javaType == JAVA_ZIP ? WidgetInfo::STORING_TYPE_ZIP : WidgetInfo::STORING_TYPE_RESOURCES;
}

// Java gives the path before the type, while WidgetInfo takes the type first. Path and URL are
// both strings, so swapping them would still compile.
WidgetInfo infoOf(JNIEnv* env, jstring path, jint javaType, jstring localStylesUrl)
{
    return {storingTypeOf(javaType), Jni::toUtf8(env, path), Jni::toUtf8(env, localStylesUrl)};
}

/// Keeps the entries that are there, whatever the count claims.
std::vector<WidgetInfo> readWidgetList(IO::InputStream& in)
{
    std::vector<WidgetInfo> infos;
    // A count of zero or less gives an empty list. With a count of 5 and only 2 entries in the
    // buffer, the third pass fails to read and the loop ends with 2.
    for (int32_t left = in.readInt(); left > 0; --left) {
        // The braces matter: a braced list is evaluated from left to right, so type, path and URL
        // are read in the order of the stream. Parentheses would leave that order open.
        WidgetInfo info{storingTypeOf(in.readInt()), in.readString(), in.readString()};
        // Checked after all three reads and before the entry is kept, so one that is cut off
        // halfway is dropped.
        if (in.hasFailed())
            break;
        infos.push_back(std::move(info));
    }
    return infos;
}

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeInit(JNIEnv*, jobject,
                                                                                                   jobject listener,
                                                                                                   jfloat scale)
{
    return Jni::guarded([&] {
        const auto handler = vboost::make_shared<AndroidWidgetProvider>(listener);
        return Jni::toHandle(new WidgetManagerHolder{vboost::make_shared<WidgetProvider>(handler, scale)});
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetDescription(
    JNIEnv* env, jobject, jstring path, jint type, jstring localStylesUrl, jlong handle)
{
    withProvider(handle, [&](WidgetProvider& provider) {
        provider.requestWidgetDescription(infoOf(env, path, type, localStylesUrl));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetConfig(
    JNIEnv* env, jobject, jstring path, jint type, jstring localStylesUrl, jlong handle)
{
    withProvider(handle, [&](WidgetProvider& provider) {
        provider.requestWidgetConfig(infoOf(env, path, type, localStylesUrl));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetLayer(
    JNIEnv* env, jobject, jstring path, jint type, jobject request, jstring localStylesUrl, jlong handle)
{
    withProvider(handle, [&](WidgetProvider& provider) {
        // The action is read in full before the request starts, as Java's buffer reference is
        // valid only during this call. Its name returns to Java behind the layer.
        RecordFromJava in(env, request);
        Widget::LayerRequestActionInfo action;
        action.readFromStream(in);
        provider.requestWidgetLayer(infoOf(env, path, type, localStylesUrl), action);
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestWidgetDescriptions(
    JNIEnv* env, jobject, jobject list, jlong handle)
{
    withProvider(handle, [&](WidgetProvider& provider) {
        RecordFromJava in(env, list);
        provider.requestWidgetDescriptions(readWidgetList(in));
    });
}

extern "C" JNIEXPORT void JNICALL
Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeRequestCustomWidgetDescriptions(JNIEnv*, jobject,
                                                                                           jlong handle)
{
    withProvider(handle, [](WidgetProvider& provider) { provider.requestCustomWidgetDescriptions(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeCancelAll(JNIEnv*, jobject,
                                                                                                       jlong handle)
{
    // The provider stays, so the handle can still be used for new requests, unlike after
    // nativeClose.
    withProvider(handle, [](WidgetProvider& provider) { provider.cancelAll(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_nativeClose(JNIEnv*, jobject,
                                                                                                   jlong handle)
{
    // Deletes the holder at once, so Java must close a handle only once and not use it afterwards.
    Jni::guarded([&] { delete Jni::fromHandle<WidgetManagerHolder>(handle); });
}

extern "C" JNIEXPORT jboolean JNICALL Java_vorlat_vorlatorvik_widgets_engine_WidgetManager_isGpsBusesInMeta(JNIEnv*,
                                                                                                            jobject,
                                                                                                            jint x,
                                                                                                            jint y)
{
    return withMap([&](Maps::MapController& map) {
        // The answer holds for the point x, y alone, which is passed on without conversion.
        return map.getTileLayerController().isFeatureAvailable(MetaData::FEATURE_GPS_BUSES, {x, y}, false);
    });
}
