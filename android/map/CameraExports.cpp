/*
 * Lets Java steer and query the map's camera. Moves go through animateMap(), which updates the
 * view first, and those that leave the user's position also mark the camera as not centred.
 * Queries and plain switches use withMap() or the current camera directly. With no map the
 * commands do nothing, while the queries differ: some give zero, some a fallback position or zoom,
 * and some leave Java's array as it was.
 */
#include "android/map/MapAccess.h"
#include "android/map/MapGeometry.h"
#include "common/src/map/Camera.h"
#include "common/src/map/CameraController.h"

using Maps::CameraController;
using Maps::MapController;

namespace {

/// What Java is told while there is no map.
constexpr jint FALLBACK_X = 1298174976;
constexpr jint FALLBACK_Y = 673241792;
// An integer, since it also fills the int array of doGetPosition; currentZoom() returns it as
// 15.0.
constexpr jint FALLBACK_ZOOM = 15;

// The view is updated before the command runs, so the command sees the camera as of now.
template <class Command>
void steerCamera(Command&& command)
{
    animateMap([&](MapController& map) { command(map.getCameraController()); });
}

/// For a move away from the user's position.
template <class Command>
void leadCameraAway(Command&& command)
{
    steerCamera([&](CameraController& controller) {
        // Set before the command, so that the move already starts with the camera released from
        // the user's position.
        controller.setCameraNotCentered();
        command(controller);
    });
}

// The pointer is borrowed from the map. Use it at once and do not store it, since the camera may
// go when the map is closed.
const Camera* currentCamera()
{
    return WayvexView::map ? WayvexView::map->getCamera().get() : nullptr;
}

// Keeps the fraction, unlike the rounded zoom that doGetPosition reports.
float currentZoom()
{
    const Camera* camera = currentCamera();
    return camera ? camera->getZoom() : FALLBACK_ZOOM;
}

// Java's array receives x at index 0 and y at index 1.
void fillWithPoint(JNIEnv* env, jintArray out, const Vertex2i& point)
{
    Jni::fill(env, out, std::array{point.x, point.y});
}

} // namespace

extern "C" JNIEXPORT jfloat JNICALL Java_vorlat_vorlatorvik_MapController_getBearing(JNIEnv*, jobject)
{
    // Without a map Java gets 0, which it cannot tell from a camera at azimuth 0.
    return withMap([](MapController& map) { return map.getCamera()->getAzimuth(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setNorth(JNIEnv*, jobject)
{
    steerCamera([](CameraController& controller) { controller.setNorth(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_findMe(JNIEnv*, jobject)
{
    steerCamera([](CameraController& controller) { controller.findMe(true); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doZoomIn__(JNIEnv*, jobject)
{
    steerCamera([](CameraController& controller) { controller.stepZoomIn(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doZoomOut__(JNIEnv*, jobject)
{
    steerCamera([](CameraController& controller) { controller.stepZoomOut(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doZoomIn__II(JNIEnv*, jobject, jint x, jint y)
{
    // The point given here is the one that stays fixed while the zoom changes by a step.
    steerCamera([&](CameraController& controller) { controller.stepZoomInToFixedMapPoint({x, y}); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doZoomOut__II(JNIEnv*, jobject, jint x, jint y)
{
    steerCamera([&](CameraController& controller) { controller.stepZoomOutToFixedMapPoint({x, y}); });
}

extern "C" JNIEXPORT jfloat JNICALL Java_vorlat_vorlatorvik_MapController_getZoomCurrent(JNIEnv*, jobject)
{
    return currentZoom();
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setZoomCurrent(JNIEnv*, jobject, jfloat zoom)
{
    // Sets the zoom directly instead of starting an animation, so no view update is needed
    // beforehand.
    withMap([&](MapController& map) {
        map.getCamera()->setMainZoom(zoom);
        // From a callback, the rest of the update would look for this zoom's tiles in all of the old view.
        map.getCamera()->constructTransform();
        // Comes last, when the zoom and the transform already agree.
        BaseView::reportViewActivity();
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_getScreenPoint(JNIEnv* env, jobject, jint x,
                                                                                       jint y, jfloatArray out)
{
    // Declared outside the body, so that with no map Java's array is still written, with 0 and 0.
    // The two conversions below write inside the body and then leave the array untouched.
    Vertex2f screen{0, 0};
    withMap([&](MapController& map) { map.getCamera()->worldToScreen2({x, y}, screen); });
    Jni::fill(env, out, std::array{screen.x, screen.y});
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_get23Point(JNIEnv* env, jobject, jint x, jint y,
                                                                                   jintArray out)
{
    withMap([&](MapController& map) {
        Vertex2i world{0, 0};
        map.getCamera()->screenToWorld({x, y}, world);
        fillWithPoint(env, out, world);
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_get23PointZoom(JNIEnv* env, jobject, jint x,
                                                                                       jint y, jintArray out,
                                                                                       jfloat zoom)
{
    withMap([&](MapController& map) {
        Vertex2i world{0, 0};
        // Converts as if the camera stood at the given zoom; the camera's own zoom is not set
        // here.
        map.getCamera()->screenToWorld({x, y}, world, zoom);
        fillWithPoint(env, out, world);
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setPositionAnimationTo__II(JNIEnv*, jobject,
                                                                                                   jint x, jint y)
{
    leadCameraAway([&](CameraController& controller) { controller.moveTo({x, y}); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setPositionAnimationTo__IIF(JNIEnv*, jobject,
                                                                                                    jint x, jint y,
                                                                                                    jfloat zoom)
{
    // The last argument asks for animation; the exports named NoAnimation pass false.
    leadCameraAway([&](CameraController& controller) { controller.zoomTo({x, y}, zoom, true); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setPositionNoAnimationTo__II(JNIEnv*, jobject,
                                                                                                     jint x, jint y)
{
    // The current zoom is read inside the command, after the view update, so the jump changes the
    // position and keeps the zoom of that moment.
    leadCameraAway([&](CameraController& controller) { controller.zoomTo({x, y}, currentZoom(), false); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setPositionNoAnimationTo__IIF(JNIEnv*, jobject,
                                                                                                      jint x, jint y,
                                                                                                      jfloat zoom)
{
    leadCameraAway([&](CameraController& controller) { controller.zoomTo({x, y}, zoom, false); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_showRegion(JNIEnv*, jobject, jint x1, jint x2,
                                                                                   jint y1, jint y2)
{
    // Mind the order: both x values come before both y values. For x from 0 to 600 and y from 0 to
    // 800 the diagonal is 1000, so the camera fits a circle about (300, 400) with radius 0.9 * 500
    // = 450.
    leadCameraAway([&](CameraController& controller) { controller.zoomToFitArea(circleForRegion(x1, x2, y1, y2)); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_onBottomViewAppead(JNIEnv*, jobject,
                                                                                           jint height,
                                                                                           jboolean animated)
{
    // Goes to the map itself and not to its camera controller, but still needs the view update
    // first.
    animateMap([&](MapController& map) { map.onBottomViewAppead(height, animated); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_onBottomViewDisappear(JNIEnv*, jobject)
{
    animateMap([](MapController& map) { map.onBottomViewDisappear(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_setAutoScroll(JNIEnv*, jobject,
                                                                                      jboolean enabled)
{
    // Changes a setting and not the camera's place, so it skips the view update that the moves
    // need.
    withMap([&](MapController& map) { map.getCameraController().setAutoScrollToMyLocation(enabled); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapController_doNotScrollToMyLocationAtStart(JNIEnv*, jobject)
{
    withMap([](MapController& map) { map.getCameraController().doNotScrollToMyLocationAtStart(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapModel_doGetPosition(JNIEnv* env, jobject, jintArray out)
{
    // Begins with the fallback and is replaced as a whole, so Java never gets a mix of real and
    // fallback values. The order is x, y, zoom.
    std::array position{FALLBACK_X, FALLBACK_Y, FALLBACK_ZOOM};
    if (const Camera* camera = currentCamera())
        position = {camera->getPosition().x, camera->getPosition().y, camera->getRoundedZoom()};
    Jni::fill(env, out, position);
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_MapModel_doGetBoundingRect(JNIEnv* env, jobject,
                                                                                     jboolean extend, jintArray out)
{
    withMap([&](MapController& map) {
        Vertex2i min;
        Vertex2i max;
        map.getCamera()->getBoundingRect(min, max);
        // This order of sides is what extended() unpacks and what Java reads.
        const WorldRect rect{min.x, min.y, max.x, max.y};
        // Extending moves each side out by half the extent: 100 to 300 becomes 0 to 400, unless
        // the edge of the world stops it sooner. With no map the array is not written.
        Jni::fill(env, out, extend ? extended(rect) : rect);
    });
}
