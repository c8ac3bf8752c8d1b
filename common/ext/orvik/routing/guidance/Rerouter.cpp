/*
 * Decides when the driver needs a new route or has arrived. Fixes update position, velocity and
 * accuracy; a periodic timer then either reports arrival, asks for a forced update, or starts a
 * background check of the route's geometry. Once the delegate agrees, the builder is asked for a
 * route and signalled_ holds back further requests until onRebuildFailed clears it. After a
 * failure for want of network the rerouter waits for a change of reachability and then asks again.
 */
#include "common/ext/orvik/routing/guidance/Rerouter.h"

#include "common/ext/orvik/routing/model/Utils.h"
#include "common/src/location/LocationManager.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/tasking/FunctionTask.h"

#include <algorithm>

namespace Orvik::Routing {

namespace {

using namespace std::chrono_literals;
using Points = std::span<const LatLon>;

constexpr auto TICK_PERIOD = 5s;
constexpr auto QUIET_AFTER_SIGNAL = 15s;
constexpr auto FORCED_UPDATE_AFTER = 60s;
constexpr auto RECHECK_NETWORK_AFTER = 1s;

constexpr float WORST_ACCURACY_METRES = 70;
constexpr double NEAR_METRES = 70;
// Distances are compared squared, which saves a root for each piece of the route: 70 m becomes
// 4900.
constexpr double NEAR_SQUARED = NEAR_METRES * NEAR_METRES;

/// Metres a second.
constexpr float LEAST_SPEED_WITH_HEADING = 1;

/// 110 degrees.
constexpr double WRONG_WAY_RADIANS = 1.9198622F;

double squaredDistance(const LatLon& from, const LatLon& to)
{
    const Vertex2d offset = Utils::LLtoLocal(from, to);
    return Math::dot(offset, offset);
}

// The start is where the driver was when this rerouter was made. Within 70 m of it, being away
// from the line is no reason to reroute, as the route may begin some way off.
bool needToRerouteByStartPoint(const LatLon& current, const LatLon& start)
{
    return squaredDistance(current, start) > NEAR_SQUARED;
}

bool needToRerouteByDistance(const LatLon& current, Points points)
{
    const auto isNear = [&](const LatLon& a, const LatLon& b) {
        return Utils::squaredDistanseFromPointToSegment(current, a, b) < NEAR_SQUARED;
    };
    // The search stops at the first piece that is near. With fewer than two points there is no
    // piece to be away from, so the answer is no.
    return points.size() >= 2 && std::adjacent_find(points.begin(), points.end(), isNear) == points.end();
}

bool needToRerouteByAngle(const LatLon& current, const Vertex2f& velocity, Points points)
{
    std::optional<size_t> nearest;
    double least = std::numeric_limits<double>::infinity();
    // Written as i + 1 < size because size - 1 would wrap around for an empty route.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double distance = Utils::squaredDistanseFromPointToSegment(current, points[i], points[i + 1]);
        // A joint is held twice, and the piece between its copies has no direction.
        if (distance < least && points[i] != points[i + 1]) {
            least = distance;
            nearest = i;
        }
    }
    if (!nearest)
        return false;
    const Vertex2d direction = Utils::LLtoLocal(points[*nearest], points[*nearest + 1]);
    // The sign is dropped, so left and right count alike. Driving east along a piece that runs
    // west gives 180 degrees and reroutes; crossing a piece at 90 degrees does not.
    return std::abs(Utils::signedAngle(Math::toFloat<double>(velocity), direction)) >= WRONG_WAY_RADIANS;
}

LatLon lastKnownPosition()
{
    const Location::Location fix = Location::LocationManager::getInstance()->getLastLocation();
    return CoordConversion::toLL({fix.worldX, fix.worldY});
}

} // namespace

std::optional<RerouteReason> AsyncRerouteCheck::run() const
{
    // Distance comes first and is the only test that the start point holds back. A driver near the
    // start can still be found going the wrong way.
    if (needToRerouteByStartPoint(current, start) && needToRerouteByDistance(current, points))
        return RerouteReason::OffRouteByDistance;
    // At walking pace or standing still the course says little, so the angle counts only above 1
    // m/s.
    if (Math::length(velocity) > LEAST_SPEED_WITH_HEADING && needToRerouteByAngle(current, velocity, points))
        return RerouteReason::OffRouteByAngle;
    return std::nullopt;
}

SimpleRerouter::SimpleRerouter(Route::SharedPtr route, vboost::weak_ptr<RerouterDelegate> delegate,
                               vboost::weak_ptr<RouteBuilder> builder)
    : route_(std::move(route))
    , delegate_(std::move(delegate))
    , builder_(std::move(builder))
    , startPoint_(lastKnownPosition())
{
    Location::LocationManager::getInstance()->addLocationListener(this);
    onResumed();
}

SimpleRerouter::~SimpleRerouter()
{
    // The callback is bound to a bare this, so it has to be removed before the object goes.
    stopAwaitingNetwork();
    if (auto* manager = Location::LocationManager::existingInstance())
        manager->removeLocationListener(this);
}

void SimpleRerouter::onPaused()
{
    // The wait for the network goes on during a pause; its outcome is kept in askWhenResumed_.
    timer_.cancel();
    check_.cancel();
}

void SimpleRerouter::onResumed()
{
    // A running timer is left alone, so a repeated resume does not put off the next tick.
    if (!timer_.isStarted())
        timer_.start(Util::Timer::PERIODIC, TICK_PERIOD);
    if (std::exchange(askWhenResumed_, false))
        askAgain();
}

void SimpleRerouter::onRebuildFailed(bool withoutNetwork)
{
    // A failure matters only if this rerouter has a request outstanding.
    if (!signalled_)
        return;
    signalled_ = false;
    // Else every precise fix would ask again at once.
    forcedUpdatePending_ = false;
    // Both the 15 s of quiet and the 60 s to the next forced update count again from the failure.
    lastSignalTime_ = Pal::monotonicNow();
    // A failure for another reason keeps to the wait: the router that failed may fail again.
    Network::NetworkManager* network = Network::NetworkManager::getInstance();
    const bool reachable = network->getNetworkReachabilityStatus() != Network::NetworkManager::NOT_REACHABLE;
    if (!withoutNetwork && reachable)
        return;
    awaitNetwork();
    // When the network was back before the failure was heard, no change follows. Once until a change is heard, so that
    // a transport that disagrees with the platform is not asked every second.
    if (reachable && !std::exchange(recheckedWithoutChange_, true))
        recheck_.start(Util::Timer::ONESHOT, RECHECK_NETWORK_AFTER);
}

void SimpleRerouter::awaitNetwork()
{
    // The flag keeps the callback registered once, however many failures come in before the
    // network returns.
    if (!std::exchange(awaitingNetwork_, true))
        Network::NetworkManager::getInstance()->addNetworkReachabilityStatusCallback(
            vboost::bind<&SimpleRerouter::onReachabilityChanged>(this));
}

void SimpleRerouter::stopAwaitingNetwork()
{
    recheck_.cancel();
    auto* network = Network::NetworkManager::existingInstance();
    if (std::exchange(awaitingNetwork_, false) && network)
        network->removeNetworkReachabilityStatusCallback(vboost::bind<&SimpleRerouter::onReachabilityChanged>(this));
}

void SimpleRerouter::onReachabilityChanged(Network::NetworkManager::NetworkReachabilityStatus status)
{
    // A real change permits one more recheck after a later failure.
    recheckedWithoutChange_ = false;
    onNetworkMayBeBack(status);
}

void SimpleRerouter::onNetworkMayBeBack(Network::NetworkManager::NetworkReachabilityStatus status)
{
    if (status == Network::NetworkManager::NOT_REACHABLE)
        return;
    // The wait is over before anything is asked, so that a new failure can register afresh.
    stopAwaitingNetwork();
    // Paused, it looks at nothing until it is resumed.
    if (!timer_.isStarted())
        askWhenResumed_ = true;
    else
        askAgain();
}

void SimpleRerouter::askAgain()
{
    // A rebuild may have gone out meanwhile, and the driver may have come back to the route: a new look tells.
    if (signalled_)
        return;
    // Repeats the kind of request that failed without waiting out the quiet time. A forced update
    // needs no reason from the geometry; the other two have to be confirmed by a new check.
    if (lastReason_ == RerouteReason::ForcedUpdate)
        onForcedUpdateNeeded();
    else if (isLocationPrecise() && velocity_)
        scheduleCheck();
}

void SimpleRerouter::onLocationChanged(Location::LocationManager* /*manager*/, const Location::Location& fix)
{
    position_ = {fix.latitude, fix.longitude};
    // A negative speed or course means that the fix has none, and the previous velocity is kept.
    if (fix.speed >= 0 && fix.course >= 0) {
        const float course = fix.course * Math::PI / 180;
        // Course runs clockwise from north, so sine gives the eastward part and cosine the
        // northward: 90 degrees at 10 m/s becomes about (10, 0).
        velocity_ = Vertex2f(std::sin(course), std::cos(course)) * fix.speed;
    }
    if (fix.accuracy >= 0)
        accuracy_ = fix.accuracy;
    handleLocationIfPrecise();
}

bool SimpleRerouter::isLocationPrecise() const
{
    // Until a fix has brought an accuracy, no position counts as precise.
    return accuracy_ && *accuracy_ <= WORST_ACCURACY_METRES;
}

void SimpleRerouter::handleLocationIfPrecise()
{
    if (signalled_ || !isLocationPrecise())
        return;
    // Stays unchanged while a request is outstanding or fixes are poor, and off-route requests
    // start from it.
    lastPrecisePosition_ = getCurrentLocation();
    if (forcedUpdatePending_)
        signalNeedToReroute(Pal::monotonicNow(), RerouteReason::ForcedUpdate);
}

void SimpleRerouter::handleTimerFired()
{
    // Arrival is tested before signalled_, so the route can be cleared even while a rebuild is
    // outstanding. If the delegate refuses, it is asked again at the next tick that finds the
    // driver there.
    if (needToClearRoute()) {
        signalNeedToCrearRoute();
        return;
    }
    if (signalled_ || forcedUpdatePending_)
        return;
    // With a tick each 5 s, checks run from 15 s up to 60 s after the last signal; beyond that a
    // forced update takes over.
    const Pal::Nanoseconds elapsed = Pal::monotonicNow() - lastSignalTime_;
    if (elapsed > FORCED_UPDATE_AFTER)
        onForcedUpdateNeeded();
    else if (elapsed >= QUIET_AFTER_SIGNAL && isLocationPrecise() && velocity_)
        scheduleCheck();
}

void SimpleRerouter::scheduleCheck()
{
    const AsyncRerouteCheck check{route_->getAllLLPoints(), getCurrentLocation(), startPoint_, *velocity_};
    // The time is taken when the check is scheduled, so the quiet period counts from the look at
    // the route, not from the answer.
    auto signal = [this, time = Pal::monotonicNow()](std::optional<RerouteReason> reason) {
        check_.onFinished();
        if (reason)
            signalNeedToReroute(time, *reason);
    };
    check_.cancel();
    // The check holds only a span of the route's points. Capturing the route keeps them alive on
    // the worker even if this rerouter goes meanwhile.
    check_.submit(Tasking::makeTask([check, ownerOfPoints = route_] { return check.run(); }, signal),
                  Tasking::PRIORITY_URGENT);
}

void SimpleRerouter::onForcedUpdateNeeded()
{
    // With a poor position the request stays pending, and handleLocationIfPrecise sends it with
    // the first precise fix.
    forcedUpdatePending_ = true;
    if (isLocationPrecise())
        signalNeedToReroute(Pal::monotonicNow(), RerouteReason::ForcedUpdate);
}

bool SimpleRerouter::needToClearRoute() const
{
    // Being near the last point is not enough: a round trip starts there.
    const Points points = route_->getAllLLPoints();
    // The rest of the route must also be under 70 m, so on a round trip the start does not pass
    // for the end.
    return position_ && !points.empty() && squaredDistance(*position_, points.back()) < NEAR_SQUARED &&
           route_->getRestDistanceFromPoint(*position_) < NEAR_METRES;
}

void SimpleRerouter::signalNeedToReroute(Pal::Nanoseconds time, RerouteReason reason)
{
    // The delegate or the builder may cause the service to drop this rerouter during the call; the
    // local reference keeps it alive until the end.
    const auto self = shared_from_this();
    const LatLon from = reason == RerouteReason::ForcedUpdate ? getCurrentLocation() : lastPrecisePosition_;
    // Set before the delegate is asked, so a refusal starts the quiet time as well.
    lastSignalTime_ = time;
    const auto delegate = delegate_.lock();
    if (!delegate || !delegate->onRouteShouldBeRebuilded(reason))
        return;
    // Set before the builder is called, because onRebuildFailed ignores a failure that arrives
    // while nothing is signalled.
    signalled_ = true;
    lastReason_ = reason;
    if (const auto builder = builder_.lock())
        builder->autoRebuildRoute(from);
}

void SimpleRerouter::signalNeedToCrearRoute()
{
    const auto self = shared_from_this();
    const auto delegate = delegate_.lock();
    if (!delegate || !delegate->onRouteHasReachedDestination())
        return;
    // Requests and the timer are stopped before the route is reset, since the reset may end this
    // rerouter.
    signalled_ = true;
    onPaused();
    if (const auto builder = builder_.lock())
        builder->resetRoute();
}

} // namespace Orvik::Routing
