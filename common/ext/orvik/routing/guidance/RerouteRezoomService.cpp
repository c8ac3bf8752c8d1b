/*
 * Holds the inputs of guidance and derives from them whether a rerouter and a rezoomer should
 * exist. Setting changes and location fixes go through setFlag, which acts only when one of the
 * two conditions flips, whereas a new route or assist mode renews both workers. Pausing, touches
 * and rebuild failures are passed on to whichever worker exists.
 */
#include "common/ext/orvik/routing/guidance/RerouteRezoomService.h"

#include "common/ext/orvik/routing/guidance/Rerouter.h"
#include "common/ext/orvik/routing/guidance/Rezoomer.h"
#include "common/src/location/LocationManager.h"
#include "common/src/math/CoordConversion.h"
#include "pal/core/Log.h"

namespace Orvik::Routing {

RerouteRezoomService::RerouteRezoomService(RouteBuilder& builder) : builder_(builder)
{
    Location::LocationManager::getInstance()->addLocationListener(this);
}

// The manager is looked up without creating it, as it may be gone before this service.
RerouteRezoomService::~RerouteRezoomService()
{
    if (auto* manager = Location::LocationManager::existingInstance())
        manager->removeLocationListener(this);
}

void RerouteRezoomService::pause()
{
    paused_ = true;
    if (rerouter_)
        rerouter_->onPaused();
    if (rezoomer_)
        rezoomer_->onPaused();
}

void RerouteRezoomService::resume()
{
    paused_ = false;
    if (rerouter_)
        rerouter_->onResumed();
    if (rezoomer_)
        rezoomer_->onResumed();
}

void RerouteRezoomService::onRouteUpdated(Route::SharedPtr route, bool assist)
{
    // A repeated report must not replace the workers, or they would lose their timers and what
    // they learnt from earlier fixes.
    if (route == route_ && assist == assist_)
        return;
    // Both values are stored before either condition is evaluated, since both conditions depend on
    // them.
    route_ = std::move(route);
    assist_ = assist;
    onRerouteConditionUpdated();
    onRezoomConditionUpdated();
}

void RerouteRezoomService::onRebuildFailed(bool withoutNetwork)
{
    if (rerouter_)
        rerouter_->onRebuildFailed(withoutNetwork);
}

void RerouteRezoomService::onLocationChanged(Location::LocationManager* /*manager*/, const Location::Location& fix)
{
    // With no provider the last known availability stays in force.
    if (!guidanceProvider_)
        return;
    const Vertex2i point = CoordConversion::toXY({fix.latitude, fix.longitude});
    onAutoRerouteMetaInformationChanged(guidanceProvider_->getIsRouteGuidanceEnabled(point));
}

void RerouteRezoomService::setRerouterDelegate(vboost::shared_ptr<RerouterDelegate> delegate)
{
    // The rerouter holds its delegate weakly, so this reference is what keeps the delegate alive
    // on guidance's side.
    rerouterDelegate_ = std::move(delegate);
}

void RerouteRezoomService::setRouteGuidanceProvider(vboost::shared_ptr<RouteGuidanceProvider> provider)
{
    guidanceProvider_ = std::move(provider);
}

void RerouteRezoomService::setRezoomerDelegate(vboost::shared_ptr<RezoomerDelegate> delegate)
{
    rezoomerDelegate_ = std::move(delegate);
}

void RerouteRezoomService::setRezoomerProvider(vboost::shared_ptr<RezoomerProvider> provider)
{
    rezoomerProvider_ = std::move(provider);
}

void RerouteRezoomService::onTouchEventOccuried()
{
    if (rezoomer_)
        rezoomer_->onTouchEventOccuried();
}

void RerouteRezoomService::setFlag(bool& flag, bool value)
{
    // The flag is a reference to a member that the conditions read, so they have to be evaluated
    // before and after the write. If automatic rerouting is off, for example, guidance becoming
    // available flips nothing and no rerouter is made. Fixes that repeat the same availability
    // leave a running one alone.
    const bool wasRerouting = isStartReroutingCondition();
    const bool wasRezooming = isStartRezoomingCondition();
    flag = value;
    if (isStartReroutingCondition() != wasRerouting)
        onRerouteConditionUpdated();
    if (isStartRezoomingCondition() != wasRezooming)
        onRezoomConditionUpdated();
}

void RerouteRezoomService::onRerouteConditionUpdated()
{
    if (!isStartReroutingCondition()) {
        rerouter_.reset();
        return;
    }
    // The builder is passed weakly because it owns this service. A new rerouter starts its timer
    // in its constructor, so during a pause it has to be stopped straight away.
    rerouter_ = vboost::make_shared<SimpleRerouter>(route_, rerouterDelegate_, builder_.weak_from_this());
    if (paused_)
        rerouter_->onPaused();
}

void RerouteRezoomService::onRezoomConditionUpdated()
{
    if (!isStartRezoomingCondition()) {
        kdLogFormatMessage("RerouteRezoomService: stopRezooming");
        rezoomer_.reset();
        return;
    }
    kdLogFormatMessage("RerouteRezoomService: startRezooming");
    // This replaces a running rezoomer too, as it is bound to the route it was made with.
    rezoomer_ = vboost::make_shared<SimpleRezoomer>(route_, rezoomerDelegate_, rezoomerProvider_);
    if (paused_)
        rezoomer_->onPaused();
}

} // namespace Orvik::Routing
