#include "android/map/AndroidController.h"

#include "android/bridge/JniInputStream.h"
#include "android/bridge/JniUtils.h"
#include "android/location/AndroidLocationManager.h"
#include "android/map/AndroidInformerChangedListener.h"
#include "android/map/AndroidWayvexViewListener.h"
#include "android/map/MapAccess.h"
#include "android/routing/AndroidRouteListeners.h"
#include "common/ext/orvik/routing/RouteOverlayController.h"
#include "common/src/map/Camera.h"
#include "common/src/startup/StartupController.h"
#include "pal/core/Immortal.h"
#include "pal/core/Platform.h"

namespace {

AndroidController::SharedPtr& instance()
{
    return Pal::immortal<AndroidController::SharedPtr>();
}

void connectToEngine()
{
    DefaultMapPositionProvider::setSource([] {
        const auto controller = AndroidController::hackGet();
        return controller ? controller->getDefaultMapPositionAndZoom() : DefaultMapPositionProvider::PositionAndZoom{};
    });
}

// A controller that still waits for a view goes after the application, but before the services that it listens to.
[[maybe_unused]] const bool registered = kdAddPalCallbacksVRL(
    connectToEngine, [] { instance().reset(); }, KD_HOOK_BINDINGS_VRL);

} // namespace

AndroidController* AndroidController::nativeInit(jobject object)
{
    if (instance())
        instance()->object_ = Jni::GlobalRef<>(object);
    else
        instance() = vboost::make_shared<AndroidController>(object);
    ++instance()->unmatchedInits_;
    return instance().get();
}

AndroidController::SharedPtr AndroidController::get()
{
    return instance() && instance()->published_ ? instance() : nullptr;
}

AndroidController::SharedPtr AndroidController::hackGet()
{
    return instance();
}

AndroidController::AndroidController(jobject object)
    : object_(object)
    , informerListener_(vboost::make_shared<AndroidInformerChangedListener>(*this))
    , viewListener_(vboost::make_shared<AndroidWayvexViewListener>(*this))
    , routeEventHandler_(vboost::make_shared<AndroidRouteBuildEventHandler>(*this))
{
    lookUpCallbacks();
    WayvexApp::get()->getViewListeners().add(viewListener_);
}

AndroidController::~AndroidController()
{
    if (locationManager_)
        locationManager_->stopListening();
}

void AndroidController::lookUpCallbacks()
{
    const struct {
        Callback callback;
        const char* name;
        const char* signature;
    } table[CALLBACK_COUNT] = {
        {ON_INFORMER_CHANGED, "onInformerChanged", "(ZII)V"},
        {GET_RENDER_LIST, "getRenderList", "()Ljava/lang/Object;"},
        {PAINT_RENDER_LIST, "paintRenderList", "(Ljava/lang/Object;)V"},
        {ON_SINGLE_TAP_UP, "onSingleTapUp", "(FF)Z"},
        {ON_SCROLL, "onScroll", "(FFFF)Z"},
        {ON_LONG_PRESS, "onLongPress", "(FF)Z"},
        {ON_DOWN, "onDown", "(FF)Z"},
        {ON_UP, "onUp", "(FF)Z"},
        {ON_DOUBLE_TAP, "onDoubleTap", "(FF)Z"},
        {HIDE_BALLOON, "hideBalloon", "()V"},
        {ON_STARTUP_READY, "onStartupReady", "([B)V"},
        {ON_MAP_EVENT, "onMapEvent", "(IFF)V"},
        {ON_CAMERA_CENTER_STATE_CHANGED, "onCameraCenterStateChanged", "(Z)V"},
        {ON_CAMERA_ROTATE_MODE_CHANGED, "onCameraRotateModeChanged", "(I)V"},
        {ON_CAMERA_AZIMUTH_CHANGED, "onCameraAzimuthChanged", "(F)V"},
        {ON_NATIVE_VIEW_INITED, "onNativeViewInited", "()V"},
        {ON_NATIVE_VIEW_SHUTDOWN, "onNativeViewShutdown", "()V"},
        {ON_ROUTE_REQUEST_FINISHED, "onRouteRequestFinished", "(Ljava/nio/ByteBuffer;Ljava/nio/ByteBuffer;)V"},
        {ON_ROUTE_RESTORED, "onRouteRestored", "(Ljava/nio/ByteBuffer;Ljava/nio/ByteBuffer;)V"},
        {ON_ROUTE_REQUEST_FAILED, "onRouteRequestFailed", "(I)V"},
        {ON_ROUTE_HAS_REACHED_DESTINATION, "onRouteHasReachedDestination", "()Z"},
        {GET_DEFAULT_MAP_POSITION_AND_ZOOM, "getDefaultMapPositionAndZoom", "()Ljava/nio/ByteBuffer;"},
    };
    for (const auto& entry : table)
        methods_[entry.callback] = Jni::methodOf(object_, entry.name, entry.signature);
}

void AndroidController::initLocationManager(jobject object)
{
    if (!locationManager_)
        locationManager_ = vboost::make_shared<AndroidLocationManager>(object);
    locationRegistrationPending_ = WayvexApp::getView() == nullptr;
    if (!locationRegistrationPending_)
        locationManager_->startListening();
}

void AndroidController::resetLocationManager()
{
    locationRegistrationPending_ = false;
    if (WayvexApp::getView() && locationManager_)
        std::exchange(locationManager_, nullptr)->stopListening();
}

void AndroidController::onWayvexViewInited()
{
    published_ = true;
    Maps::MapController& map = *WayvexView::map;
    map.getJamsController().getInformerListeners().addOnce(informerListener_);
    // The listener serves every view of this controller's life, and the start-up controller counts registrations.
    Startup::StartupController& startup = *Startup::StartupController::getInstance();
    startup.removeListener(viewListener_.get());
    startup.addListener(viewListener_);
    map.getCamera()->getListeners().addOnce(viewListener_);
    map.getRouteController()->setRerouterDelegate(vboost::make_shared<AndroidRerouterDelegate>());
    if (std::exchange(locationRegistrationPending_, false))
        locationManager_->startListening();
    call(ON_NATIVE_VIEW_INITED);
}

void AndroidController::onWayvexViewShutdown()
{
    const auto self = shared_from_this();
    call(ON_NATIVE_VIEW_SHUTDOWN);
    if (--unmatchedInits_ != 0)
        return;
    // A callback that is still running keeps this controller alive, and may start its successor's view.
    WayvexApp::get()->getViewListeners().removeFirst(viewListener_.get());
    instance().reset();
}

void AndroidController::onInformerChanged(bool shown, Jams::InformerColor color, int value) const
{
    call(ON_INFORMER_CHANGED, shown, static_cast<jint>(color), value);
}

void AndroidController::onStartupReady(IO::ByteSpan reply) const
{
    call(ON_STARTUP_READY, JniUtils::createJByteArray(reply));
}

void AndroidController::onMapEvent(Maps::CameraListener::MapEvent event, int x, int y) const
{
    call(ON_MAP_EVENT, static_cast<jint>(event), static_cast<float>(x), static_cast<float>(y));
}

void AndroidController::onCameraCenterStateChanged(bool centered) const
{
    call(ON_CAMERA_CENTER_STATE_CHANGED, centered);
}

void AndroidController::onCameraRotateModeChanged(Maps::CameraRotationState mode) const
{
    call(ON_CAMERA_ROTATE_MODE_CHANGED, static_cast<jint>(mode));
}

void AndroidController::onCameraAzimuthChanged(float degrees) const
{
    call(ON_CAMERA_AZIMUTH_CHANGED, degrees);
}

void AndroidController::onRouteBuiltOrRestored(Jni::Ref<> routesRecord, Jni::Ref<> paramsRecord, bool restored) const
{
    call(restored ? ON_ROUTE_RESTORED : ON_ROUTE_REQUEST_FINISHED, routesRecord.get(), paramsRecord.get());
}

DefaultMapPositionProvider::PositionAndZoom AndroidController::getDefaultMapPositionAndZoom() const
{
    const auto buffer = call<jobject>(GET_DEFAULT_MAP_POSITION_AND_ZOOM);
    RecordFromJava record(kdGetJNIEnvVRL(), buffer.get());
    return {.position = {record.readInt(), record.readInt()}, .zoom = record.readFloat()};
}

Jni::LocalRef<> AndroidController::getRenderList() const
{
    return call<jobject>(GET_RENDER_LIST);
}

void AndroidController::paintRenderList(Jni::Ref<> list)
{
    painting_ = true;
    call(PAINT_RENDER_LIST, list.get());
    painting_ = false;
}

void AndroidController::hideBallonIfNeed() const
{
    call(HIDE_BALLOON);
}
