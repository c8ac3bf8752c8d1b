#pragma once

#include "common/ext/orvik/routing/RouteInterfaces.h"
#include "common/ext/orvik/routing/guidance/GuidanceInterfaces.h"
#include "common/src/location/LocationListener.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/tasking/TaskHolder.h"
#include "common/src/util/Timer.h"
#include "pal/core/Clock.h"

#include <span>

namespace Orvik::Routing {

class Rerouter : public Location::LocationListener, public vboost::enable_shared_from_this<Rerouter> {
public:
    virtual ~Rerouter() = default;

    [[nodiscard]] virtual LatLon getCurrentLocation() const = 0;
};

/// Whether the driver has left the route. It reads only what it holds, so it can run on the worker.
struct AsyncRerouteCheck {
    [[nodiscard]] std::optional<RerouteReason> run() const;

    std::span<const LatLon> points;
    LatLon current;
    LatLon start;      ///< Where guidance began: near it, the driver may still be on the way to the route.
    Vertex2f velocity; ///< Metres a second to the east and the north.
};

/// Watches the driver along one route. It has the route rebuilt when they leave it, and after a minute in any case,
/// and has it reset when they arrive; each only if the delegate agrees. After a rebuild it asks for no other: the new
/// route gets a new rerouter, and a rebuild that fails sets it watching again. One that failed for want of a network
/// is asked for again as soon as the network is back. Always owned by a shared pointer. Main thread only.
class SimpleRerouter final : public Rerouter {
public:
    SimpleRerouter(Route::SharedPtr route, vboost::weak_ptr<RerouterDelegate> delegate,
                   vboost::weak_ptr<RouteBuilder> builder);
    ~SimpleRerouter() override;

    /// Fixes are still taken in while it is paused.
    void onPaused();
    void onResumed();

    /// The rebuild that it asked for came to nothing: it watches again, as after a refusal. When it found no network,
    /// or there is none now, the rerouter also looks again, or refreshes again, the moment that the network is back; a
    /// second later when it was back before the failure came.
    void onRebuildFailed(bool withoutNetwork);

    /// (0, 0) before the first fix.
    [[nodiscard]] LatLon getCurrentLocation() const override { return position_.value_or(LatLon{}); }
    void onLocationChanged(Location::LocationManager* manager, const Location::Location& fix) override;

private:
    [[nodiscard]] bool isLocationPrecise() const;
    void handleLocationIfPrecise();
    void handleTimerFired();
    void scheduleCheck();
    void onForcedUpdateNeeded();
    [[nodiscard]] bool needToClearRoute() const;
    void signalNeedToReroute(Pal::Nanoseconds time, RerouteReason reason);
    void signalNeedToCrearRoute();
    void awaitNetwork();
    void stopAwaitingNetwork();
    void onReachabilityChanged(Network::NetworkManager::NetworkReachabilityStatus status);
    void onNetworkMayBeBack(Network::NetworkManager::NetworkReachabilityStatus status);
    void askAgain();

    Route::SharedPtr route_;
    vboost::weak_ptr<RerouterDelegate> delegate_;
    vboost::weak_ptr<RouteBuilder> builder_;
    LatLon startPoint_;

    // Each as of the last fix that had it.
    std::optional<LatLon> position_;
    std::optional<Vertex2f> velocity_;
    std::optional<float> accuracy_;
    LatLon lastPrecisePosition_;

    Pal::Nanoseconds lastSignalTime_ = Pal::monotonicNow();
    bool forcedUpdatePending_ = false;
    bool signalled_ = false;
    RerouteReason lastReason_ = RerouteReason::ForcedUpdate; ///< Of the last signal.
    bool awaitingNetwork_ = false;
    bool askWhenResumed_ = false;         ///< The network came back while it was paused.
    bool recheckedWithoutChange_ = false; ///< The network was back when a rebuild that found none failed.
    Util::Timer timer_{[this] { handleTimerFired(); }};
    Util::Timer recheck_{
        [this] { onNetworkMayBeBack(Network::NetworkManager::getInstance()->getNetworkReachabilityStatus()); }};
    Tasking::TaskHolder check_{true};
};

} // namespace Orvik::Routing
