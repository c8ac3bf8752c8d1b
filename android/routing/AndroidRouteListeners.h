#pragma once

#include "android/map/AndroidController.h"
#include "common/ext/orvik/routing/RouteInterfaces.h"
#include "common/ext/orvik/routing/guidance/GuidanceInterfaces.h"

/// Passes the outcome of builds and restores on to the controller that owns it.
class AndroidRouteBuildEventHandler final : public Orvik::Routing::RouteBuildEventHandler {
public:
    using Params = vboost::shared_ptr<Orvik::Routing::RouteBuildParams>;

    explicit AndroidRouteBuildEventHandler(const AndroidController& controller) : controller_(controller) {}

    void onRouteRequestFinished(const Orvik::Routing::Routes& routes, Params params) override
    {
        onRouteBuiltOrRestored(routes, params, false);
    }

    void onRouteRestored(const Orvik::Routing::Routes& routes, Params params) override
    {
        onRouteBuiltOrRestored(routes, params, true);
    }

    void onRouteRequestFailed(vboost::shared_ptr<Orvik::Routing::RouteRequest> /*request*/,
                              Orvik::Routing::RouteRequestDelegate::RouteBuildingError error) override
    {
        controller_.onRouteRequestFailed(error);
    }

private:
    void onRouteBuiltOrRestored(const Orvik::Routing::Routes& routes, const Params& params, bool restored) const;

    const AndroidController& controller_;
};

/// Java decides on arrival, and is not asked about rebuilds.
class AndroidRerouterDelegate final : public Orvik::Routing::RerouterDelegate {
public:
    bool onRouteShouldBeRebuilded(Orvik::Routing::RerouteReason /*reason*/) override { return true; }

    bool onRouteHasReachedDestination() override
    {
        return withController([](AndroidController& controller) { return controller.onRouteHasReachedDestination(); });
    }
};
