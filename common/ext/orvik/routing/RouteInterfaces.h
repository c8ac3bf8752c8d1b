#pragma once

#include "common/ext/orvik/routing/model/Route.h"

// How the parts of route building meet each other and the application. All are called on the main thread.
namespace Orvik::Routing {

class RouteInfo;
class RouteRequest;
struct RouteBuildParams;

/// Always owned by a shared pointer: guidance must be able to tell that a callback has destroyed it.
class RouteBuilder : public vboost::enable_shared_from_this<RouteBuilder> {
public:
    virtual ~RouteBuilder() = default;

    virtual void buildRoute(vboost::shared_ptr<RouteBuildParams> params) = 0;
    virtual void cancel() = 0;
    virtual void autoRebuildRoute(const LatLon& from) = 0;
    virtual void setActiveRoute(unsigned index) = 0;
    virtual void resetRoute() = 0;
    virtual void restoreRoutes() = 0;
};

class RouteRequestDelegate {
public:
    /// The numbers cross JNI.
    enum RouteBuildingError {
        ROUTE_BUILDING_ERROR_NOT_FOUND = 0, ///< The router knows no route, or its reply made no sense.
        ROUTE_BUILDING_ERROR_FAILED = 1,    ///< No reply arrived.
    };

    virtual ~RouteRequestDelegate() = default;

    virtual void onRouteRequestFinished(vboost::shared_ptr<RouteRequest> request, const Routes& routes) = 0;
    virtual void onRouteRequestFailed(vboost::shared_ptr<RouteRequest> request, RouteBuildingError error) = 0;
};

class RouteRestoreHandler {
public:
    virtual ~RouteRestoreHandler() = default;

    virtual void onRouteRestored(vboost::shared_ptr<RouteInfo> info) = 0;
    virtual void onNothingToRestore() = 0;
};

/// The application's side. It may call the controller back, or destroy it.
class RouteBuildEventHandler {
public:
    virtual ~RouteBuildEventHandler() = default;

    virtual void onRouteRequestFinished(const Routes& routes, vboost::shared_ptr<RouteBuildParams> params) = 0;
    virtual void onRouteRestored(const Routes& routes, vboost::shared_ptr<RouteBuildParams> params) = 0;
    virtual void onRouteRequestFailed(vboost::shared_ptr<RouteRequest> request,
                                      RouteRequestDelegate::RouteBuildingError error) = 0;
};

} // namespace Orvik::Routing
