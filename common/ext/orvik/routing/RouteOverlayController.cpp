/*
 * Keeps the drawn route in step with the base controller's active one, and puts guidance in touch
 * with the map. A change of route goes to the base class first and then to one overlay, which the
 * controller holds all its life. Hiding takes that overlay off the shared list but leaves its
 * route in it.
 */
#include "common/ext/orvik/routing/RouteOverlayController.h"

#include "common/ext/orvik/routing/guidance/GuidanceDelegates.h"
#include "common/ext/orvik/routing/guidance/GuidedMap.h"
#include "common/ext/orvik/routing/overlay/RouteOverlay.h"
#include "common/src/map/overlay/SurfaceOverlayController.h"
#include "common/src/view/Redraw.h"

namespace Orvik::Routing {

namespace {

constexpr int OVERLAY_ID = 1;
constexpr int OVERLAY_ORDER = 1;

} // namespace

// The night check holds a plain pointer: the map owns this controller, so a shared one would close
// a ring of ownership and keep the map alive.
RouteOverlayController::RouteOverlayController(const vboost::shared_ptr<GuidedMap>& map, const Settings& settings,
                                               vboost::shared_ptr<Overlay::SurfaceOverlayController> overlays)
    : RouteController(true)
    , map_(map)
    , overlays_(std::move(overlays))
    , overlay_(vboost::make_shared<Overlay::RouteOverlay>(*map->getCamera(), settings,
                                                          [owner = map.get()] { return owner->isNight(); }))
{
    overlays_->addOverlay(overlay_, OVERLAY_ID, OVERLAY_ORDER);
    AutoRouterTuner& tuner = *getAutoRouterTuner();
    tuner.setRouteGuidanceProvider(vboost::make_shared<RouteGuidanceProviderImpl>(map_));
    tuner.setRezoomerProvider(vboost::make_shared<RezoomerProviderImpl>(map_));
    tuner.setRezoomerDelegate(vboost::make_shared<RezoomerDelegateImpl>(map_));
    // Even without a delegate, the base gets a RerouterDelegateImpl that has the map. The class is
    // final, so this call from the constructor reaches the override below.
    setRerouterDelegate(nullptr);
}

RouteOverlayController::~RouteOverlayController()
{
    // While the route is hidden, the id may be another's.
    if (isVisible())
        overlays_->removeOverlay(OVERLAY_ID);
    // A tile being drawn may be the last to hold the overlay, and the worker must not find it with work to cancel.
    overlay_->setRoute(nullptr);
}

void RouteOverlayController::setActiveRoute(unsigned index)
{
    // An index without a route leaves both the base and the overlay as they were.
    if (!hasRoute(index))
        return;
    RouteController::setActiveRoute(index);
    overlay_->setRoute(getActiveRoute());
}

void RouteOverlayController::resetRoute()
{
    RouteController::resetRoute();
    overlay_->setRoute(nullptr);
}

void RouteOverlayController::clearRoute()
{
    RouteController::clearRoute();
    overlay_->setRoute(nullptr);
}

bool RouteOverlayController::setVisible(bool visible)
{
    if (!RouteController::setVisible(visible))
        return false;
    // The overlay takes route changes while hidden too, so it needs no new route when it is shown
    // again.
    if (visible)
        overlays_->addOverlay(overlay_, OVERLAY_ID, OVERLAY_ORDER);
    else
        overlays_->removeOverlay(OVERLAY_ID);
    Redraw::RedrawManager::notifyRedraw();
    return true;
}

void RouteOverlayController::setRerouterDelegate(vboost::shared_ptr<RerouterDelegate> delegate)
{
    RouteController::setRerouterDelegate(vboost::make_shared<RerouterDelegateImpl>(map_, std::move(delegate)));
}

} // namespace Orvik::Routing
