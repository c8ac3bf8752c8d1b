#pragma once

#include "common/ext/orvik/routing/RouteInfo.h"
#include "common/ext/orvik/routing/guidance/GuidanceInterfaces.h"

#include <memory>

namespace Orvik::Routing {

class RerouteRezoomService;

/// Builds routes, one request at a time, holds the set that came of it, keeps that over a restart and has the driver
/// guided along its active route. A failed build leaves the held set alone, and guidance watching the driver.
/// Always owned by a shared pointer. Main thread only.
class RouteController : public RouteBuilder, public RouteRequestDelegate, public RouteRestoreHandler {
public:
    /// Without `storeRoutes` nothing is written to disk.
    explicit RouteController(bool storeRoutes);
    ~RouteController() override;

    /// Results that arrive while there is no handler are dropped. `directory` ends with its separator.
    void startRouting(vboost::weak_ptr<RouteBuildEventHandler> handler, std::string directory);

    /// Stores the set and pauses guidance.
    void stopRouting();

    /// The application chooses among the routes that come.
    void buildRoute(vboost::shared_ptr<RouteBuildParams> params) override;

    /// Both build to the same destination, and make the route that comes the active one. The second turns guidance on.
    void autoRebuildRoute(const LatLon& from) override;
    virtual void rebuildRouteFromSelfLocation(const LatLon& from);

    /// Stops a build or a restore, of which nothing is then heard.
    void cancel() override;

    /// Stays true after the request has ended.
    [[nodiscard]] bool hasOngoingRequest() const { return request_ != nullptr; }

    /// Reports the held set at once, or else the stored one later, if there is one.
    void restoreRoutes() override;

    /// Drops the set and nothing else.
    virtual void clearRoute() { routeInfo_.reset(); }

    /// Also cancels, ends guidance and removes the files.
    void resetRoute() override;

    /// An index that names no route changes nothing.
    void setActiveRoute(unsigned index) override;
    [[nodiscard]] Route::SharedPtr getActiveRoute() const;
    [[nodiscard]] RouteSegment::SharedPtr getNearestActiveRouteSegment(const LatLon& point) const;

    /// Latitudes and longitudes in turn, with blanks between them; empty for an index that names no route.
    [[nodiscard]] std::string getRoutePoints(unsigned index) const;

    void startAssisting();
    void stopAssisting();

    /// True when that is a change. A hidden route is not guided.
    virtual bool setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return visible_; }

    virtual void setRerouterDelegate(vboost::shared_ptr<RerouterDelegate> delegate);
    [[nodiscard]] AutoRouterTuner* getAutoRouterTuner() const;

    void onRouteRequestFinished(vboost::shared_ptr<RouteRequest> request, const Routes& routes) override;
    void onRouteRequestFailed(vboost::shared_ptr<RouteRequest> request, RouteBuildingError error) override;
    void onRouteRestored(vboost::shared_ptr<RouteInfo> info) override;
    void onNothingToRestore() override { restoreTaskHolder_.onFinished(); }

protected:
    [[nodiscard]] bool hasRoute(unsigned index) const { return routeInfo_ && index < routeInfo_->getRoutes().size(); }

private:
    vboost::weak_ptr<RouteController> weakSelf();

    /// False when there is no destination to build to.
    bool setBuildRouteParamsForRebuild(const LatLon& from);
    void submitRouteRequest(vboost::shared_ptr<Network::NetworkTaskRetryPolicy> policy);

    void storeRouteInfoIfNeeded();
    void restoreRouteInfo();
    void clearStoredRoute();

    std::unique_ptr<RerouteRezoomService> rerouteRezoomService_;
    bool visible_ = true;
    vboost::weak_ptr<RouteBuildEventHandler> eventHandler_;

    vboost::shared_ptr<RouteRequest> request_;
    vboost::shared_ptr<RouteBuildParams> buildParams_; ///< Empty between builds.
    vboost::shared_ptr<RouteInfo> routeInfo_;

    bool storeRoutes_;
    std::string storageDirectory_;
    /// Weak and not in a holder: the set is written even if the controller goes first.
    vboost::weak_ptr<Tasking::Task> storeTask_;
    Tasking::TaskHolder restoreTaskHolder_{true};
    Tasking::TaskHolder removeTaskHolder_{true};
};

} // namespace Orvik::Routing
