#pragma once

#include "common/ext/orvik/routing/RouteController.h"

class Settings;

namespace Overlay {
class RouteOverlay;
class SurfaceOverlayController;
} // namespace Overlay

namespace Orvik::Routing {

class GuidedMap;

/// The map's route controller: it also draws the active route, above the jams, and lets guidance work the camera.
class RouteOverlayController final : public RouteController {
public:
    /// The map owns the controller, and is the one that updates `overlays`. The settings outlive the map.
    RouteOverlayController(const vboost::shared_ptr<GuidedMap>& map, const Settings& settings,
                           vboost::shared_ptr<Overlay::SurfaceOverlayController> overlays);
    ~RouteOverlayController() override;

    void setActiveRoute(unsigned index) override;
    void resetRoute() override;
    void clearRoute() override;
    bool setVisible(bool visible) override;

    /// Whatever the delegate says, there is no rebuild where the map offers no guidance.
    void setRerouterDelegate(vboost::shared_ptr<RerouterDelegate> delegate) override;

private:
    vboost::weak_ptr<GuidedMap> map_;
    vboost::shared_ptr<Overlay::SurfaceOverlayController> overlays_;
    vboost::shared_ptr<Overlay::RouteOverlay> overlay_;
};

} // namespace Orvik::Routing
