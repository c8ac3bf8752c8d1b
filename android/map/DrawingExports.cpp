/*
 * Lets Java store pictures in the controller's screen image cache and draw them by key while the
 * overlays are painted. A key comes from cache(), serves draw() and drawBearing(), and ends with
 * shutdown(), which erases that one picture. The remaining exports ask for a redraw and pass Java
 * drawing resources on.
 */
#include "android/map/AndroidContext.h"
#include "android/map/AndroidController.h"
#include "android/map/MapAccess.h"
#include "common/src/view/Redraw.h"

namespace {

// Tells Java that nothing was stored.
constexpr jlong NO_KEY = -1;

jlong cacheImage(IO::ByteSpan pixels, jint width, jint height, bool filtered)
{
    const auto controller = AndroidController::get();
    const auto columns = static_cast<unsigned>(width);
    const auto rows = static_cast<unsigned>(height);
    // The signs are tested before the product is used, since a negative side has become a huge
    // unsigned number by the casts. The buffer's size is divided, and the product is taken in 64
    // bits, so large sides cannot overflow the comparison. A buffer that is too short is refused;
    // a longer one is accepted.
    if (!controller || width < 0 || height < 0 || pixels.size() / Image::RGBA_BYTES < std::uint64_t{columns} * rows)
        return NO_KEY;
    return controller->getScreenImageCache().put(columns, rows, pixels, filtered);
}

void drawImage(jlong key, const Vertex2f& corner, const Vertex2f& oppositeCorner, float degrees)
{
    withController([&](AndroidController& controller) {
        const auto image = controller.getScreenImageCache().get(key);
        // Painting needs the renderer and happens only within a paint pass; a call at another
        // time, or with an unknown key, draws nothing.
        if (image && controller.isPainting() && WayvexView::renderer)
            image->paint(*WayvexView::renderer, corner, oppositeCorner, degrees);
    });
}

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatorvik_MapController_cache(JNIEnv* env, jobject, jobject pixels,
                                                                               jint width, jint height,
                                                                               jboolean filtered)
{
    jlong key = NO_KEY;
    // The key is set beforehand and assigned inside, so a body that is cut short leaves -1 and not
    // the zero value, which could pass for a key.
    Jni::guarded([&] { key = cacheImage(Jni::bytesOf(env, pixels), width, height, filtered); });
    return key;
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_shutdown(JNIEnv*, jobject, jlong key)
{
    withController([&](AndroidController& controller) { controller.getScreenImageCache().erase(key); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_draw(JNIEnv*, jobject, jlong key, jfloat ax,
                                                                             jfloat ay, jfloat bx, jfloat by)
{
    // The two points are opposite corners; zero degrees means no rotation.
    drawImage(key, {ax, ay}, {bx, by}, 0);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_drawBearing(JNIEnv*, jobject, jlong key,
                                                                                    jfloat ax, jfloat ay, jfloat bx,
                                                                                    jfloat by, jfloat degrees)
{
    drawImage(key, {ax, ay}, {bx, by}, degrees);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapView_doNotifyRepaint(JNIEnv*, jobject)
{
    // The map is not used, only required: without one there is nothing to redraw.
    withMap([](auto&) { Redraw::RedrawManager::notifyRedraw(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapView_cacheJamsRenderResources(JNIEnv*, jobject,
                                                                                           jobject strokePaint,
                                                                                           jobject fillPaint,
                                                                                           jobject bitmapConfig)
{
    Jni::guarded([&] { Overlay::AndroidContext::cacheResources(strokePaint, fillPaint, bitmapConfig); });
}
