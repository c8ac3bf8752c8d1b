/*
 * Drives the map one frame at a time: update() moves the camera, then the tiles, jams and
 * overlays, settles day or night, and collects a render list that paint() hands to the renderer.
 * Setting listeners and file system events come in between frames and either rebuild the tile
 * pipeline or refresh the overlays. Callbacks may shut the map down in the middle of a call, so
 * the null tile controller doubles as the mark of a finished map and is tested again after calls
 * that can reach the application.
 */
#include "common/src/app/MapController.h"

#include "common/ext/orvik/routing/RouteOverlayController.h"
#include "common/src/jams/JamsController.h"
#include "common/src/map/GlobalDataStorage.h"
#include "common/src/map/SunRiseSet.h"
#include "common/src/map/TileLayerController.h"
#include "common/src/map/overlay/NativeOverlayController.h"
#include "common/src/map/overlay/SurfaceOverlayController.h"
#include "common/src/map/render/RenderObjects.h"
#include "common/src/map/render/Renderer.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/view/BaseApp.h"
#include "pal/core/Arithmetic.h"

namespace Maps {

namespace {

/// Keeps a map that is moved along the edge of the night from flickering.
constexpr auto SHORTEST_NIGHT_OR_DAY = std::chrono::seconds(10);
constexpr auto NIGHT_RECHECK_MARGIN = std::chrono::milliseconds(100);

} // namespace

MapController::MapController(Settings& settings, GlobalDataStorage& storage)
    : ClickableDispatcher(true)
    , settings_(settings)
    , storage_(storage)
    , camera_(vboost::make_shared<Camera>(settings))
    , jamsSwitch_(Switch::DEFAULT_DURATION_MS, Switch::stateOf(settings.jamsVisible.get()))
    , nightSwitch_(Switch::DEFAULT_DURATION_MS, Switch::stateOf(settings.nightMode.get() == NightMode::ALWAYS))
{
    // Holds the flip switch at ON, without animation, until init() applies the stored 2D setting.
    camera_->getFlipSwitch().switchTo(Switch::State::ON, true);
}

MapController::~MapController()
{
    // The camera is handed out as a shared pointer and may outlive this controller.
    camera_->stopHolding();
}

// The one list of setting listeners, used for both adding and removing, so the two cannot drift
// apart. The binds hold raw pointers: cameraController_ must exist when this runs and be the same
// object both times.
template <class Change>
void MapController::forEachSettingListener(Change change)
{
    change(settings_.camera2D, vboost::bind<&CameraController::on2DChanged>(cameraController_.get()));
    change(settings_.rotation3D, vboost::bind<&CameraController::onRotation3dChanged>(cameraController_.get()));
    change(settings_.nightMode, vboost::bind<&MapController::onNightModeChanged>(this));
    change(settings_.jamsVisible, vboost::bind<&MapController::onJamsChanged>(this));
    change(settings_.hd, vboost::bind<&MapController::onHDSettingChanged>(this));
    change(settings_.language, vboost::bind<&MapController::onLangSettingChanged>(this));
    change(settings_.thinRoute, vboost::bind<&MapController::onThinRouteSettingChanged>(this));
}

bool MapController::init()
{
    storage_.setCamera(camera_.get());
    surfaceOverlayController_ = vboost::make_shared<Overlay::SurfaceOverlayController>(*camera_, *resourceManager_);
    nativeOverlayController_ = Overlay::NativeOverlayController::create();
    cameraController_ = vboost::make_shared<CameraController>(camera_.get(), settings_);
    cameraController_->init();
    // Needs the camera to be registered with the storage above, since the controller is built on
    // the storage's cache.
    createTileLayerController();
    // Day or night is passed as a function, so the jams read the current isNight_ instead of a
    // copy taken here.
    jamsController_ =
        std::make_unique<JamsController>(*camera_, settings_, surfaceOverlayController_, [this] { return isNight_; });
    routeController_ = vboost::make_shared<Orvik::Routing::RouteOverlayController>(shared_from_this(), settings_,
                                                                                   surfaceOverlayController_);

    // Comes after the controllers are built, because a listener may use them at once.
    forEachSettingListener([](auto& setting, auto listener) { setting.addListener(listener); });
    // From here on the camera follows the 2D setting; it opens in the mode that the setting keeps, without a flip.
    camera_->getFlipSwitch().switchTo(Switch::stateOf(settings_.camera2D.get()), true);
    BaseApp::get()->getFileSystemEventDispatcher()->addHandler(shared_from_this());
    return true;
}

void MapController::shutdown()
{
    // Throws for a controller that no shared pointer owns, before anything is taken apart; and keeps it alive if a
    // listener taken off here held the last reference.
    const auto self = shared_from_this();
    BaseApp::get()->getFileSystemEventDispatcher()->removeHandler(this);
    forEachSettingListener([](auto& setting, auto listener) { setting.removeListener(listener); });

    // The two controllers that call the application stay until destruction: this may be running inside such a call.
    enabled_ = false;
    // With enabled_ false the client list is empty, so a new press finds nobody while the rest is
    // taken apart.
    dropPointer();
    cameraController_->pause();
    renderObjects_.reset();
    // From here on isShutDown() is true, which is what makes an update() further up the stack
    // return early.
    tileLayerController_.reset();
    jamsController_.reset();
    routeController_.reset();
    // Cleared explicitly, because others were given shared pointers to this controller and the
    // reset below may not destroy it.
    surfaceOverlayController_->clear();
    surfaceOverlayController_.reset();
    // The storage holds a plain pointer to the camera, so it is taken back before the storage is
    // rebuilt.
    storage_.setCamera(nullptr);
    storage_.recreate(true);
}

void MapController::createTileLayerController()
{
    tileLayerController_ = std::make_unique<TileLayerController>(*camera_, storage_.getVisCache(), settings_);
}

bool MapController::isFeatureAvailable(MetaData::Feature feature, const Vertex2i& point) const
{
    return isShutDown() || tileLayerController_->isFeatureAvailable(feature, point, true);
}

void MapController::setRenderer(Renderer* renderer)
{
    renderer_ = renderer;
    renderer_->setCamera(camera_.get());
}

void MapController::update(int ms)
{
    // Camera callbacks may end in shutdown(); the camera controller survives that, but the tile
    // controller used next does not.
    cameraController_->update(ms);
    if (isShutDown())
        return;
    tileLayerController_->update(ms);
    // Tests the state the switch is heading for, so jams start updating as soon as they are
    // switched on and stop as soon as they are switched off.
    if (jamsSwitch_.getFinalState() == Switch::State::ON)
        jamsController_->update();
    if (isShutDown())
        return;
    jamsSwitch_.update(ms);
    surfaceOverlayController_->update(ms);
    nativeOverlayController_->update(ms);
    // The native overlays can call the application too, and a shutdown there leaves nothing to
    // collect for the frame.
    if (isShutDown())
        return;
    // Only the automatic mode can change by itself, as the sun or the camera moves. The fixed
    // modes are applied by onNightModeChanged().
    if (settings_.nightMode.get() == NightMode::AUTOMATIC)
        checkNightMode(true);
    nightSwitch_.update(ms);
    prepareRenderObjects();
}

void MapController::prepareRenderObjects()
{
    renderObjects_ = std::make_unique<RenderObjects>(storage_.getVisCache());
    renderObjects_->myPosition = myPosition_;
    tileLayerController_->fillObjects(renderObjects_.get());
    surfaceOverlayController_->fillObjects(*renderObjects_);
    renderObjects_->nativeRenderList = nativeOverlayController_->obtainRenderList();
    // Comes last, once every controller has added its objects for this frame.
    storage_.notifyFrameEnd();
}

void MapController::paint()
{
    // Moving the list out empties the member, so a second paint() without an update() between them
    // draws nothing.
    if (const std::unique_ptr<RenderObjects> objects = std::move(renderObjects_))
        renderer_->paintMap(*objects);
}

void MapController::setSize(const Point& size)
{
    cameraController_->setSize(size);
    // The free area was worked out from the old height, so it must be set again for the new one.
    if (bottomViewHeight_ != 0)
        onBottomViewAppead(bottomViewHeight_, true);
}

void MapController::onBottomViewAppead(int height, bool animated)
{
    bottomViewHeight_ = height;
    // Subtracts in 64 bits so that extreme values cannot overflow an int. With a camera height of
    // 800 and a panel of 300, the map is centred in the upper 500 pixels; a height of 0 restores
    // the full view.
    const int freeHeight = Pal::saturate(std::int64_t{camera_->getHeight()} - height);
    cameraController_->setCenterBorders({0, 0}, {camera_->getWidth(), freeHeight}, animated);
}

void MapController::onContextLost()
{
    surfaceOverlayController_->onContextLost();
    renderObjects_.reset();
}

void MapController::onMemoryWarning()
{
    surfaceOverlayController_->onMemoryWarning();
}

std::vector<ClickableDispatcher::Client> MapController::getClickableClientsList()
{
    if (!enabled_)
        return {};
    return {nativeOverlayController_, cameraController_};
}

bool MapController::onPointerReleased(const Point& point)
{
    const bool taken = ClickableDispatcher::onPointerReleased(point);
    if (!taken)
        nativeOverlayController_->hideBallonIfNeed();
    // Checked only after the dispatch, because the release may have shut the map down and emptied
    // this pointer. The native overlays used above are kept until destruction.
    if (routeController_)
        routeController_->getAutoRouterTuner()->onTouchEventOccuried();
    return taken;
}

void MapController::recreate(bool full)
{
    storage_.recreate(full);
    camera_->setSize(camera_->getWidth(), camera_->getHeight());
    if (bottomViewHeight_ != 0)
        onBottomViewAppead(bottomViewHeight_, false);
    // Follows the storage's rebuild, so the new controller takes the cache that the storage now
    // offers.
    createTileLayerController();
    surfaceOverlayController_->clear();
    Redraw::RedrawManager::notifyRedraw();
}

void MapController::refreshSurfaceOverlays()
{
    // This may run inside the camera's update, while its zoom is ahead of its matrices.
    camera_->constructTransform();
    // A step of zero milliseconds refreshes the overlays without advancing their time.
    surfaceOverlayController_->update(0);
}

bool MapController::isNightModeNow() const
{
    const NightMode mode = settings_.nightMode.get();
    if (mode == NightMode::NEVER || mode == NightMode::ALWAYS)
        return mode == NightMode::ALWAYS;
    const LatLon place = CoordConversion::toLL(camera_->getPosition());
    const std::chrono::sys_seconds now{std::chrono::seconds(kdTime())};
    return !Sun::isDay(now, {.longitude = place.lon, .latitude = place.lat});
}

// Turns nightSwitch_ at once but may hold back the change of colours, so isNight_ can lag behind
// the switch. A change needs a renderer to be set. If the colours changed at 100 s and the sun
// test flips at 104 s, only 4 s have passed and isNight_ stays; a check at 111 s lets it through.
void MapController::checkNightMode(bool animated)
{
    const bool night = isNightModeNow();
    // This runs every frame in automatic mode; the test keeps a turn already under way from being
    // started again.
    if (nightSwitch_.getFinalState() != Switch::stateOf(night))
        nightSwitch_.switchTo(Switch::stateOf(night), !animated);
    if (night == isNight_)
        return;

    const Pal::Nanoseconds now = Pal::now();
    if (now >= nightChangeTime_ && now - nightChangeTime_ < SHORTEST_NIGHT_OR_DAY) {
        nightRedraw_.emplace(now - nightChangeTime_, NIGHT_RECHECK_MARGIN);
        return;
    }
    nightChangeTime_ = now;
    // Set before the overlays are refreshed, since the jams ask for it through the function given
    // in init().
    isNight_ = night;
    renderer_->setNightMode(night);
    // Cached tiles and overlays were made for the other colours, so both are dropped before the
    // refresh.
    storage_.getVisCache()->purge(true);
    surfaceOverlayController_->clear();
    refreshSurfaceOverlays();
    Redraw::RedrawManager::notifyRedraw();
}

void MapController::onNightModeChanged(const NightMode& /*mode*/)
{
    // Forgets the last change, so the ten second wait does not delay a choice made by the user.
    nightChangeTime_ = {};
    checkNightMode(true);
}

bool MapController::readState(IO::InputStream& /*stream*/)
{
    // Nothing is read from the stream. The switch jumps without animation, so a restored map does
    // not open in the middle of a fade.
    checkNightMode(false);
    return true;
}

} // namespace Maps
