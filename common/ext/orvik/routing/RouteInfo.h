#pragma once

#include "common/ext/orvik/routing/RouteRequest.h"

namespace Orvik::Routing {

/// What to build. Java sends it, and gets it back with the routes.
struct RouteBuildParams {
    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

    LatLon startPoint;
    LatLon endPoint;
    RouteType routeType = ROUTE_TYPE_VEHICLE;
    vboost::shared_ptr<RouteRequest::ExtraData> extraData{};
    bool includesTraffic = false;
    bool assist = false; ///< Whether the driver wants guidance.
    unsigned routeCount = 0;
    bool rebuild = false; ///< Starts from where the driver is now, and yields one route.
};

/// The alternatives of one build, what they were built with, and the one that the user chose.
class RouteInfo {
public:
    RouteInfo() = default;
    RouteInfo(vboost::shared_ptr<RouteBuildParams> params, Routes routes)
        : params_(std::move(params))
        , routes_(std::move(routes))
    {}

    [[nodiscard]] const Routes& getRoutes() const { return routes_; }
    [[nodiscard]] const vboost::shared_ptr<RouteBuildParams>& getBuildParams() const { return params_; }

    /// Empty until one is chosen. The choice is not stored.
    [[nodiscard]] const Route::SharedPtr& getActiveRoute() const { return activeRoute_; }
    void setActiveRoute(unsigned index) { activeRoute_ = routes_.at(index); }

    void writeToStream(IO::OutputStream& out) const;

    /// Damage shows in `in.hasFailed()`.
    void readFromStream(IO::InputStream& in);

private:
    vboost::shared_ptr<RouteBuildParams> params_;
    Routes routes_;
    Route::SharedPtr activeRoute_;
};

} // namespace Orvik::Routing
