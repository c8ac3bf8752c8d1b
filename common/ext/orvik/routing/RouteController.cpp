/*
 * Turns build, rebuild and restore calls into a network request or a worker task, and passes the
 * results to the handler and to guidance. A build puts its parameters in `buildParams_`, and
 * `submitRouteRequest` makes the request from them. The answer comes back through the delegate
 * methods, which empty `buildParams_` and, on success with a handler present, replace
 * `routeInfo_`. Rebuilding, storing and guidance then work from `routeInfo_`. `startRouting` comes
 * first, since it supplies the handler and the directory.
 */
#include "common/ext/orvik/routing/RouteController.h"

#include "common/ext/orvik/routing/RouteFiles.h"
#include "common/ext/orvik/routing/guidance/RerouteRezoomService.h"
#include "common/src/location/LocationManager.h"
#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Text.h"

#include <utility>

namespace Orvik::Routing {

namespace {

using RetryPolicy = Network::NetworkTaskBasicRetryPolicy;

/// Metres a second. The course of anything slower tells the router nothing.
constexpr float LEAST_REPORTED_SPEED = 3;
// Two-digit degrees with six decimals take 9 characters each, and each number is followed by a
// blank: 9 + 1 + 9 + 1 = 20. It only sizes the reserve, so longer numbers do no harm.
constexpr size_t USUAL_CHARACTERS_PER_POINT = 20;

/// For a build that the user waits for.
vboost::shared_ptr<RetryPolicy> oneTimedAttempt()
{
    return vboost::make_shared<RetryPolicy>(RetryPolicy::DEFAULT_DELAY_MS, RetryPolicy::NO_RETRIES, true);
}

void addMotion(RouteRequest& request)
{
    const Location::Location fix = Location::LocationManager::getInstance()->getLastLocation();
    // Speed and course go together or not at all: a fix at 5 m/s with a course of -1 adds neither.
    if (fix.speed >= LEAST_REPORTED_SPEED && fix.course >= 0) {
        request.setSpeed(fix.worldSpeed);
        request.setCourse(Pal::saturate(fix.course));
    }
}

} // namespace

RouteController::RouteController(bool storeRoutes)
    : rerouteRezoomService_(std::make_unique<RerouteRezoomService>(*this))
    , storeRoutes_(storeRoutes)
{
    // The service is the first member, so it is constructed while `visible_` and the rest are not
    // yet initialised. It can be told the visibility only here.
    rerouteRezoomService_->onRouteVisibilityChanged(visible_);
}

RouteController::~RouteController()
{
    // The qualifier spells out what holds in any destructor: an override in a derived class is not
    // reached. A store under way is not cancelled.
    RouteController::cancel();
}

vboost::weak_ptr<RouteController> RouteController::weakSelf()
{
    return vboost::static_pointer_cast<RouteController>(shared_from_this());
}

void RouteController::startRouting(vboost::weak_ptr<RouteBuildEventHandler> handler, std::string directory)
{
    eventHandler_ = std::move(handler);
    storageDirectory_ = std::move(directory);
    rerouteRezoomService_->resume();
}

void RouteController::stopRouting()
{
    // A running build is not cancelled and the handler stays, so a result can still arrive after
    // this.
    storeRouteInfoIfNeeded();
    rerouteRezoomService_->pause();
}

void RouteController::buildRoute(vboost::shared_ptr<RouteBuildParams> params)
{
    // The old request loses its delegate before `buildParams_` changes, so its answer cannot be
    // paired with the new parameters.
    cancel();
    buildParams_ = std::move(params);
    submitRouteRequest(oneTimedAttempt());
}

void RouteController::autoRebuildRoute(const LatLon& from)
{
    cancel();
    if (setBuildRouteParamsForRebuild(from))
        submitRouteRequest(
            vboost::make_shared<RetryPolicy>(RetryPolicy::DEFAULT_DELAY_MS, RetryPolicy::DEFAULT_RETRIES));
}

void RouteController::rebuildRouteFromSelfLocation(const LatLon& from)
{
    cancel();
    if (!setBuildRouteParamsForRebuild(from))
        return;
    // The flag stays in the parameters that the new set will hold, so later automatic rebuilds
    // keep guidance on as well.
    buildParams_->assist = true;
    submitRouteRequest(oneTimedAttempt());
}

bool RouteController::setBuildRouteParamsForRebuild(const LatLon& from)
{
    // The held set decides the destination, even if a build to another one was just cancelled.
    // Without a set, the parameters of that cancelled build serve, because `cancel` leaves them in
    // place.
    if (routeInfo_)
        buildParams_ = routeInfo_->getBuildParams();
    if (!buildParams_)
        return false;
    buildParams_->startPoint = from;
    buildParams_->rebuild = true;
    return true;
}

void RouteController::submitRouteRequest(vboost::shared_ptr<Network::NetworkTaskRetryPolicy> policy)
{
    // `buildParams_` must be set here. A rebuild asks for one route whatever `routeCount` says:
    // with a count of 3 it sends 1, and so also passes on the traffic choice.
    const RouteBuildParams& params = *buildParams_;
    const unsigned count = params.rebuild ? 1 : params.routeCount;
    request_ = vboost::make_shared<RouteRequest>(params.startPoint, params.endPoint, params.routeType, params.extraData,
                                                 count);
    addMotion(*request_);
    // Alternatives are always asked for with traffic.
    if (count == 1)
        request_->setIncludesTraffic(params.includesTraffic);
    request_->setDelegate(weakSelf());
    request_->setRebuild(params.rebuild);
    request_->submit(std::move(policy));
}

void RouteController::cancel()
{
    restoreTaskHolder_.cancel();
    if (request_) {
        // The delegate goes first, so that cancelling cannot report back to this controller.
        request_->resetDelegate();
        request_->cancel();
    }
}

void RouteController::onRouteRequestFinished(vboost::shared_ptr<RouteRequest> /*request*/, const Routes& routes)
{
    // Released before the handler is told, because it may start the next build.
    const auto params = std::exchange(buildParams_, nullptr);
    // Without a handler the held set stays as it was, though the build's parameters are already
    // released.
    const auto handler = eventHandler_.lock();
    if (!handler || !params)
        return;
    routeInfo_ = vboost::make_shared<RouteInfo>(params, routes);
    if (params->rebuild && !routes.empty()) {
        // The new route is active and known to guidance before the handler hears of it.
        setActiveRoute(0);
        startAssisting();
    }
    handler->onRouteRequestFinished(routes, params);
    // This reads `routeInfo_` afresh, as the handler may have changed it: after a `resetRoute`
    // there is nothing to store.
    storeRouteInfoIfNeeded();
}

void RouteController::onRouteRequestFailed(vboost::shared_ptr<RouteRequest> request, RouteBuildingError error)
{
    // A later rebuild still finds its destination through `routeInfo_`; if no set is held, it is
    // refused.
    buildParams_.reset();
    // One request runs at a time, so no rebuild that guidance asked for is on its way: it goes on watching the driver.
    rerouteRezoomService_->onRebuildFailed(request->endedWithoutNetwork());
    if (const auto handler = eventHandler_.lock())
        handler->onRouteRequestFailed(std::move(request), error);
}

void RouteController::restoreRoutes()
{
    // The local pointer keeps the set alive during the call, even if the handler drops it from the
    // controller.
    const auto info = routeInfo_;
    if (!info)
        restoreRouteInfo();
    else if (const auto handler = eventHandler_.lock())
        handler->onRouteRestored(info->getRoutes(), info->getBuildParams());
}

void RouteController::onRouteRestored(vboost::shared_ptr<RouteInfo> info)
{
    restoreTaskHolder_.onFinished();
    const auto handler = eventHandler_.lock();
    if (!info || !handler)
        return;
    // Set before the handler is called, so that it can already choose an active route.
    routeInfo_ = info;
    handler->onRouteRestored(info->getRoutes(), info->getBuildParams());
}

void RouteController::resetRoute()
{
    // Cancelling comes first, so that no late build or restore brings a set back.
    cancel();
    stopAssisting();
    buildParams_.reset();
    routeInfo_.reset();
    clearStoredRoute();
}

void RouteController::setActiveRoute(unsigned index)
{
    // This does not notify guidance; `startAssisting` hands it the active route.
    if (hasRoute(index))
        routeInfo_->setActiveRoute(index);
}

Route::SharedPtr RouteController::getActiveRoute() const
{
    return routeInfo_ ? routeInfo_->getActiveRoute() : nullptr;
}

RouteSegment::SharedPtr RouteController::getNearestActiveRouteSegment(const LatLon& point) const
{
    const Route::SharedPtr route = getActiveRoute();
    return route ? route->getNearestSegment(point).segment : nullptr;
}

std::string RouteController::getRoutePoints(unsigned index) const
{
    if (!hasRoute(index))
        return {};
    const std::vector<LatLon>& points = routeInfo_->getRoutes()[index]->getAllLLPoints();
    std::string text;
    text.reserve(points.size() * USUAL_CHARACTERS_PER_POINT);
    for (const LatLon& point : points)
        text += Text::format("%.6f %.6f ", double{point.lat}, double{point.lon});
    // Each point ends with a blank, so the last one is cut: (1.5, 2) gives "1.500000 2.000000".
    if (!text.empty())
        text.pop_back();
    return text;
}

void RouteController::startAssisting()
{
    if (routeInfo_)
        rerouteRezoomService_->onRouteUpdated(routeInfo_->getActiveRoute(), routeInfo_->getBuildParams()->assist);
}

void RouteController::stopAssisting()
{
    rerouteRezoomService_->onRouteUpdated(nullptr, false);
}

bool RouteController::setVisible(bool visible)
{
    // `exchange` returns the old value, so showing a visible route again returns false and does
    // not disturb guidance.
    if (std::exchange(visible_, visible) == visible)
        return false;
    rerouteRezoomService_->onRouteVisibilityChanged(visible);
    return true;
}

void RouteController::setRerouterDelegate(vboost::shared_ptr<RerouterDelegate> delegate)
{
    rerouteRezoomService_->setRerouterDelegate(std::move(delegate));
}

AutoRouterTuner* RouteController::getAutoRouterTuner() const
{
    // The service itself is the tuner. The controller owns it, so the pointer must not outlive the
    // controller.
    return rerouteRezoomService_.get();
}

void RouteController::storeRouteInfoIfNeeded()
{
    if (!storeRoutes_ || !routeInfo_)
        return;
    Tasking::TaskManager* worker = Tasking::TaskManager::getInstance();
    // An earlier store is superseded by this one, which carries the newer set.
    worker->cancel(storeTask_.lock());

    // A rebuild changes the parameters in place, so the worker gets its own.
    RouteInfo copy(vboost::make_shared<RouteBuildParams>(*routeInfo_->getBuildParams()), routeInfo_->getRoutes());
    // The paths are fixed now, so a later `startRouting` with another directory does not redirect
    // this write. The task uses no member of the controller.
    const auto task = Tasking::makeTask(
        [files = RouteFiles(storageDirectory_), copy = std::move(copy)] { files.store(copy); }, [] {});
    storeTask_ = task;
    worker->schedule(task, Tasking::PRIORITY_NORMAL);
}

void RouteController::restoreRouteInfo()
{
    // A null set means that nothing usable was stored. Both outcomes release the task holder.
    auto report = [weak = vboost::weak_ptr<RouteRestoreHandler>(weakSelf())](vboost::shared_ptr<RouteInfo> info) {
        if (const auto handler = weak.lock())
            info ? handler->onRouteRestored(std::move(info)) : handler->onNothingToRestore();
    };
    restoreTaskHolder_.cancel();
    restoreTaskHolder_.submit(
        Tasking::makeTask([files = RouteFiles(storageDirectory_)] { return files.restore(); }, std::move(report)));
}

void RouteController::clearStoredRoute()
{
    // This does not depend on `storeRoutes_`: the files are removed even when storing is off.
    removeTaskHolder_.cancel();
    removeTaskHolder_.submit(Tasking::makeTask([files = RouteFiles(storageDirectory_)] { files.remove(); },
                                               [this] { removeTaskHolder_.onFinished(); }));
}

} // namespace Orvik::Routing
