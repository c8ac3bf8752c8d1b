#pragma once

#include "common/src/jams/Jams.h"
#include "common/src/map/CameraListener.h"
#include "common/src/map/DefaultMapPositionProvider.h"
#include "common/src/map/overlay/ScreenImage.h"
#include "pal/jni/Jni.h"

class AndroidInformerChangedListener;
class AndroidLocationManager;
class AndroidRouteBuildEventHandler;
class AndroidWayvexViewListener;

/// The native peer of the Java map controller: it passes the engine's events on to Java, and asks Java what only Java
/// knows. It lives from `nativeInit` until as many map views have shut down as there were such calls.
/// Java may close the map from any callback, so callers keep the shared pointer across a call. Main thread only.
class AndroidController final : public vboost::enable_shared_from_this<AndroidController> {
public:
    using SharedPtr = vboost::shared_ptr<AndroidController>;

    /// Makes the controller, or gives the one that exists another Java object of the same class.
    static AndroidController* nativeInit(jobject object);

    /// Empty until a map view has started.
    static SharedPtr get();

    /// Also gives the controller that is still waiting for its view.
    static SharedPtr hackGet();

    explicit AndroidController(jobject object);
    ~AndroidController();

    [[nodiscard]] Overlay::ScreenImageCache& getScreenImageCache() { return screenImages_; }

    [[nodiscard]] const vboost::shared_ptr<AndroidRouteBuildEventHandler>& getRouteEventHandler() const
    {
        return routeEventHandler_;
    }

    /// The first object stays the listener. Without a map view it is registered when the next one starts.
    void initLocationManager(jobject object);
    void resetLocationManager();

    void onWayvexViewInited();
    void onWayvexViewShutdown();
    void onInformerChanged(bool shown, Jams::InformerColor color, int value) const;
    void onStartupReady(IO::ByteSpan reply) const;
    void onMapEvent(Maps::CameraListener::MapEvent event, int x, int y) const;
    void onCameraCenterStateChanged(bool centered) const;
    void onCameraRotateModeChanged(Maps::CameraRotationState mode) const;
    void onCameraAzimuthChanged(float degrees) const;
    void onRouteBuiltOrRestored(Jni::Ref<> routesRecord, Jni::Ref<> paramsRecord, bool restored) const;
    void onRouteRequestFailed(jint error) const { call(ON_ROUTE_REQUEST_FAILED, error); }

    /// True when Java agrees to end guidance.
    bool onRouteHasReachedDestination() const { return call<bool>(ON_ROUTE_HAS_REACHED_DESTINATION); }

    [[nodiscard]] DefaultMapPositionProvider::PositionAndZoom getDefaultMapPositionAndZoom() const;
    [[nodiscard]] Jni::LocalRef<> getRenderList() const;
    void paintRenderList(Jni::Ref<> list);

    /// Only then is there a frame to draw images into.
    [[nodiscard]] bool isPainting() const { return painting_; }

    void hideBallonIfNeed() const;

    /// Each is true when Java takes the touch.
    bool onDown(float x, float y) const { return call<bool>(ON_DOWN, x, y); }
    bool onUp(float x, float y) const { return call<bool>(ON_UP, x, y); }
    bool onSingleTapUp(float x, float y) const { return call<bool>(ON_SINGLE_TAP_UP, x, y); }
    bool onDoubleTap(float x, float y) const { return call<bool>(ON_DOUBLE_TAP, x, y); }
    bool onLongPress(float x, float y) const { return call<bool>(ON_LONG_PRESS, x, y); }
    bool onScroll(float dx, float dy, float x, float y) const { return call<bool>(ON_SCROLL, dx, dy, x, y); }

private:
    enum Callback {
        ON_INFORMER_CHANGED,
        GET_RENDER_LIST,
        PAINT_RENDER_LIST,
        ON_SINGLE_TAP_UP,
        ON_SCROLL,
        ON_LONG_PRESS,
        ON_DOWN,
        ON_UP,
        ON_DOUBLE_TAP,
        HIDE_BALLOON,
        ON_STARTUP_READY,
        ON_MAP_EVENT,
        ON_CAMERA_CENTER_STATE_CHANGED,
        ON_CAMERA_ROTATE_MODE_CHANGED,
        ON_CAMERA_AZIMUTH_CHANGED,
        ON_NATIVE_VIEW_INITED,
        ON_NATIVE_VIEW_SHUTDOWN,
        ON_ROUTE_REQUEST_FINISHED,
        ON_ROUTE_RESTORED,
        ON_ROUTE_REQUEST_FAILED,
        ON_ROUTE_HAS_REACHED_DESTINATION,
        GET_DEFAULT_MAP_POSITION_AND_ZOOM,
        CALLBACK_COUNT,
    };

    /// The controller and its Java object stay for the length of the call, whatever Java does in it.
    template <class R = void, class... Args>
    Jni::Result<R> call(Callback callback, const Args&... args) const
    {
        const auto self = shared_from_this();
        return Jni::call<R>(object_.local(), methods_[callback], args...);
    }

    void lookUpCallbacks();

    Jni::GlobalRef<> object_;
    jmethodID methods_[CALLBACK_COUNT] = {};
    vboost::shared_ptr<AndroidInformerChangedListener> informerListener_;
    vboost::shared_ptr<AndroidWayvexViewListener> viewListener_;
    vboost::shared_ptr<AndroidRouteBuildEventHandler> routeEventHandler_;
    Overlay::ScreenImageCache screenImages_;
    vboost::shared_ptr<AndroidLocationManager> locationManager_;
    bool locationRegistrationPending_ = false;

    int unmatchedInits_ = 0;
    bool published_ = false;
    bool painting_ = false;
};

/// Runs `body` on the controller of the map view; without one, gives the zero value.
template <class Body>
auto withController(Body&& body)
{
    using Result = std::invoke_result_t<Body, AndroidController&>;
    const auto controller = AndroidController::get();
    return Jni::guarded([&] { return controller ? body(*controller) : Result(); });
}
