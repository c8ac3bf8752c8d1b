/*
 * Runs the live map view from start to end. init() wires the renderer, storage_ and the map
 * controller together and then restores the saved state. After that update() advances storage_ and
 * the map, render() begins a frame before the map paints, and input goes on to the controller.
 * shutdown() saves first and then takes this apart. The input and frame methods dereference map_
 * without a test, so they need a successful init().
 */
#include "common/src/app/WayvexView.h"

#include "common/src/app/MapController.h"
#include "common/src/app/WayvexApp.h"
#include "common/src/location/LocationManager.h"
#include "common/src/map/GlobalDataStorage.h"
#include "common/src/map/overlay/MyPosition.h"
#include "common/src/map/render/Renderer.h"
#include "common/src/render/ResourceManager.h"

#include <utility>

// The setting is read, and the application needed, only where host selection is allowed; elsewhere
// the answer is true at once.
bool WayvexView::isProduction()
{
    return !WayvexApp::isStartupHostSelectionAllowed() || WayvexApp::get()->getSettings().production.get();
}

WayvexView::WayvexView(Settings& settings, GlobalDataStorage& storage) : settings_(settings), storage_(storage) {}

WayvexView::~WayvexView() = default;

bool WayvexView::init()
{
    if (!BaseView::init())
        return false;
    renderer_ = std::make_unique<Renderer>(*getResourceManager());
    renderer = renderer_.get();

    storage_.setResourceManager(getResourceManager());
    storage_.recreate(true);

    map = map_ = vboost::make_shared<Maps::MapController>(settings_, storage_);
    map_->setRenderer(renderer);
    map_->setResouceManager(getResourceManager());
    if (!map_->init())
        return false;
    // onSizeChanged() passes nothing on while map_ is null, so a size reported earlier reaches the
    // map here.
    onSizeChanged();
    initMyPosition();
    loadUserState();
    return true;
}

void WayvexView::initMyPosition()
{
    myPosition_ = vboost::make_shared<MyPosition>();
    map_->setMyPosition(myPosition_.get());
    map_->getCamera()->getListeners().addOnce(myPosition_);

    auto* locations = Location::LocationManager::getInstance();
    locations->addLocationListener(myPosition_.get());
    myPosition_->onLocationChanged(locations, locations->getLastLocation());
}

void WayvexView::loadUserState()
{
    userState_ = std::make_unique<UserState>();
    userState_->addOwner(map_->getCamera());
    userState_->addOwner(map_);
    if (!userState_->load())
        map_->checkNightMode(false);
    // Follows load(), so that the preferred zoom comes from the camera as the saved state left it.
    map_->getCameraController().setPreferredZoom(map_->getCamera()->getMainZoom());
}

void WayvexView::saveState() const
{
    settings_.save();
    userState_->save();
}

void WayvexView::shutdown()
{
    saveState();
    userState_.reset();

    // The location manager was given a bare pointer, so it must drop it before the marker goes.
    Location::LocationManager::getInstance()->removeLocationListener(myPosition_.get());
    myPosition_.reset();

    map_->shutdown();
    map.reset();
    // storage_ outlives the view and must not keep a pointer to its resource manager.
    storage_.setResourceManager(nullptr);

    renderer = nullptr;
    // The renderer takes its device away from the manager, which needs it to release what the view uploaded.
    getResourceManager()->releaseAll();
    renderer_->onContextLost();
    BaseView::shutdown();
}

void WayvexView::update(int ms)
{
    storage_.update(ms);
    map_->update(ms);
}

void WayvexView::render()
{
    renderer_->beginFrame();
    map_->paint();
}

bool WayvexView::onViewPaused()
{
    if (!BaseView::onViewPaused())
        return false;
    saveState();
    // A paused view draws no more, and its camera would hold the worker's work back until it resumes: an application
    // that goes while paused would lose what was still to be stored.
    if (map_)
        map_->getCamera()->stopHolding();
    return true;
}

bool WayvexView::onViewResumed()
{
    if (!BaseView::onViewResumed())
        return false;
    // The flag starts true and is spent by the first resume that BaseView accepts: that call reads
    // true and leaves false, so later ones skip the camera controller.
    if (std::exchange(resumeCameraController_, false))
        map_->getCameraController().resume();
    return true;
}

void WayvexView::onContextLost()
{
    // The reverse of the order in shutdown(): the renderer goes before the manager, which only
    // invalidates here and does not release through the device.
    map_->onContextLost();
    renderer_->onContextLost();
    getResourceManager()->invalidate();
    reportViewActivity();
}

void WayvexView::onMemoryWarning()
{
    storage_.getVisCache()->purge(true);
    map_->onMemoryWarning();
    // The purge has also cancelled the tiles that the view is waiting for; only a frame asks for them again.
    reportViewActivity();
}

void WayvexView::onSizeChanged()
{
    if (map_)
        map_->setSize({getWidth(), getHeight()});
}

void WayvexView::onPointerPressed(int x, int y)
{
    map_->onPointerPressed({x, y});
}

void WayvexView::onPointerReleased(int x, int y)
{
    map_->onPointerReleased({x, y});
}

void WayvexView::onPointerMoved(int x, int y)
{
    map_->onPointerMoved({x, y});
}

void WayvexView::onKey(int key, int x, int y)
{
    map_->onKey(key, {x, y});
}

void WayvexView::onGestureEvent(const KDEventGestureVRL& gesture)
{
    // A pan takes the path of a pointer move with both signs turned: a pan of (5, -3) arrives as
    // (-5, 3).
    if (gesture.kind == KD_GESTURE_PAN_VRL)
        map_->onPointerMoved({-gesture.pan.x, -gesture.pan.y});
    else
        map_->onGestureEvent(gesture);
}

void WayvexView::onProductionChanged()
{
    settings_.uuid.set({});
    settings_.save();
    requestJobStop();
}
