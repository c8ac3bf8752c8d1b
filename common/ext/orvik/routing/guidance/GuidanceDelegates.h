#pragma once

#include "common/ext/orvik/routing/guidance/GuidanceInterfaces.h"

// Guidance's plug-ins for the map. They hold it weakly, because the application may close it from a callback; without
// it they refuse. Main thread only.
namespace Orvik::Routing {

class GuidedMap;

/// Allows a rebuild only where the map offers guidance, and otherwise leaves the decisions to the application.
class RerouterDelegateImpl final : public RerouterDelegate {
public:
    /// An empty `wrapped` agrees to everything.
    RerouterDelegateImpl(vboost::weak_ptr<GuidedMap> map, vboost::shared_ptr<RerouterDelegate> wrapped)
        : map_(std::move(map))
        , wrapped_(std::move(wrapped))
    {}

    bool onRouteShouldBeRebuilded(RerouteReason reason) override;
    bool onRouteHasReachedDestination() override { return !wrapped_ || wrapped_->onRouteHasReachedDestination(); }

private:
    vboost::weak_ptr<GuidedMap> map_;
    vboost::shared_ptr<RerouterDelegate> wrapped_;
};

/// Glides to the driver, one level from where the camera is now. Steps asked for together therefore come to one.
class RezoomerDelegateImpl final : public RezoomerDelegate {
public:
    explicit RezoomerDelegateImpl(vboost::weak_ptr<GuidedMap> map) : map_(std::move(map)) {}

    bool onRouteShouldBeRezoomed(vboost::shared_ptr<Rezoomer> rezoomer, bool zoomIn) override;

private:
    vboost::weak_ptr<GuidedMap> map_;
};

class RezoomerProviderImpl final : public RezoomerProvider {
public:
    explicit RezoomerProviderImpl(vboost::weak_ptr<GuidedMap> map) : map_(std::move(map)) {}

    [[nodiscard]] Vertex2f getScreenSize() const override;
    Vertex2f convertXYCoordinateToScreenCoordinate(const Vertex2i& point) override;

private:
    vboost::weak_ptr<GuidedMap> map_;
};

class RouteGuidanceProviderImpl final : public RouteGuidanceProvider {
public:
    explicit RouteGuidanceProviderImpl(vboost::weak_ptr<GuidedMap> map) : map_(std::move(map)) {}

    bool getIsRouteGuidanceEnabled(const Vertex2i& point) override;

private:
    vboost::weak_ptr<GuidedMap> map_;
};

} // namespace Orvik::Routing
