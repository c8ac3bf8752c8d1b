/*
 * Gives Java's WidgetStyle and WidgetIcon their native methods. A handle is the address of a
 * SharedPtr on the heap, and styleOf and iconOf turn it into a reference, or into a static empty
 * object where nothing is behind it. Every export works in a lambda run by Jni::guarded and
 * returns a plain value, a Java reference or a new handle. Icon handles start in
 * nativeGetIconAtZoomLevel, and each kind of handle ends in its own nativeClose.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniUtils.h"
#include "common/ext/orvik/vmapsml/Widget/WidgetStyle.h"
#include "common/src/io/Collections.h"

#include <array>

using Widget::WidgetIcon;
using Widget::WidgetStyle;

namespace {

/// Handle 0 reads as a style that has nothing.
const WidgetStyle& styleOf(jlong handle)
{
    // Static, so the reference returned below stays valid after the call.
    static const WidgetStyle NO_STYLE(vboost::make_shared<Orvik::VMapsMLStyle>(""));
    // The first star reaches the SharedPtr and the second the style. Only the handle is tested, so
    // a handle other than 0 must hold a pointer that is not null.
    return handle ? **Jni::fromHandle<WidgetStyle::SharedPtr>(handle) : NO_STYLE;
}

/// Where a style has no icon Java still gets a handle, which reads as a broken icon.
const WidgetIcon& iconOf(jlong handle)
{
    static const WidgetIcon NO_ICON(nullptr);
    const auto* icon = Jni::fromHandle<WidgetIcon::SharedPtr>(handle);
    // Two cases end in NO_ICON: no handle, and a handle whose SharedPtr is null because the style
    // had no icon.
    return icon && *icon ? **icon : NO_ICON;
}

// Packs the pair as a collection of two ints, first then second, so the Java side has to read them
// in that order.
jobject recordOf(Widget::Offset offset)
{
    const auto write = [&](IO::OutputStream& out) {
        IO::writeCollection(out, std::array{offset.first, offset.second}, [&](int32_t value) { out.writeInt(value); });
    };
    // The holder gives the reference up here, since the caller returns it to Java.
    return recordForJava(write).release();
}

} // namespace

// Each call allocates another SharedPtr, even around a null icon, so Java must close every handle
// it gets. The cast keeps the low eight bits of the zoom: 15 stays 15, and 271 would arrive as 15
// too.
extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatorvik_widgets_engine_data_WidgetStyle_nativeGetIconAtZoomLevel(
    JNIEnv*, jobject, jlong handle, jint zoom)
{
    return Jni::guarded([&] {
        return Jni::toHandle(new WidgetIcon::SharedPtr(styleOf(handle).getIconAtZoomLevel(static_cast<uint8_t>(zoom))));
    });
}

extern "C" JNIEXPORT jobject JNICALL
Java_vorlat_vorlatorvik_widgets_engine_data_WidgetStyle_nativeGetBalloonStyleAtZoomLevel(JNIEnv*, jobject, jlong handle,
                                                                                         jint zoom)
{
    return Jni::guarded(
        [&] { return recordOf(styleOf(handle).getBalloonStyleAtZoomLevel(static_cast<uint8_t>(zoom))); });
}

// JNI finds the function by its name, so the spelling nativeHasBallon has to match the Java
// method, though the C++ method is hasBalloon.
extern "C" JNIEXPORT jboolean JNICALL
Java_vorlat_vorlatorvik_widgets_engine_data_WidgetStyle_nativeHasBallon(JNIEnv*, jobject, jlong handle)
{
    return Jni::guarded([&] { return styleOf(handle).hasBalloon(); });
}

extern "C" JNIEXPORT jstring JNICALL
Java_vorlat_vorlatorvik_widgets_engine_data_WidgetStyle_nativeGetStyleID(JNIEnv* env, jobject, jlong handle)
{
    return Jni::guarded([&] { return Jni::toJava(env, styleOf(handle).getStyleID()).release(); });
}

// Deletes the SharedPtr and not the style itself, which lives on while others share it. A handle
// must be closed once and not used afterwards.
extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_data_WidgetStyle_nativeClose(JNIEnv*, jobject,
                                                                                                      jlong handle)
{
    Jni::guarded([&] { delete Jni::fromHandle<WidgetStyle::SharedPtr>(handle); });
}

extern "C" JNIEXPORT jstring JNICALL
Java_vorlat_vorlatorvik_widgets_engine_data_WidgetIcon_nativeGetMediaType(JNIEnv* env, jobject, jlong handle)
{
    return Jni::guarded([&] { return Jni::toJava(env, iconOf(handle).getMediaType()).release(); });
}

extern "C" JNIEXPORT jbyteArray JNICALL
Java_vorlat_vorlatorvik_widgets_engine_data_WidgetIcon_nativeGetData(JNIEnv*, jobject, jlong handle)
{
    return Jni::guarded([&] { return JniUtils::createJByteArray(iconOf(handle).getData()).release(); });
}

extern "C" JNIEXPORT jobject JNICALL
Java_vorlat_vorlatorvik_widgets_engine_data_WidgetIcon_nativeGetOffset(JNIEnv*, jobject, jlong handle)
{
    return Jni::guarded([&] { return recordOf(iconOf(handle).getOffset()); });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_vorlat_vorlatorvik_widgets_engine_data_WidgetIcon_nativeIsBroken(JNIEnv*, jobject, jlong handle)
{
    return Jni::guarded([&] { return iconOf(handle).isBroken(); });
}

// Gives up this handle's share of the icon; other handles to the same icon have a SharedPtr of
// their own and keep working.
extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_widgets_engine_data_WidgetIcon_nativeClose(JNIEnv*, jobject,
                                                                                                     jlong handle)
{
    Jni::guarded([&] { delete Jni::fromHandle<WidgetIcon::SharedPtr>(handle); });
}
