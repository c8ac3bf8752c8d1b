#pragma once

#include "common/src/math/Vertex.h"
#include "pal/vboost/vboost.h"

// What guidance needs of the map and the application, and how they tune it. All are called on the main thread.
namespace Orvik::Routing {

class Rezoomer;

enum class RerouteReason { ForcedUpdate, OffRouteByDistance, OffRouteByAngle };

/// True lets the rerouter go ahead.
class RerouterDelegate : public vboost::enable_shared_from_this<RerouterDelegate> {
public:
    virtual ~RerouterDelegate() = default;

    virtual bool onRouteShouldBeRebuilded(RerouteReason reason) = 0;
    virtual bool onRouteHasReachedDestination() = 0;
};

class RezoomerDelegate {
public:
    virtual ~RezoomerDelegate() = default;

    /// Asks for one level; true when it zoomed.
    virtual bool onRouteShouldBeRezoomed(vboost::shared_ptr<Rezoomer> rezoomer, bool zoomIn) = 0;
};

/// The screen, in pixels.
class RezoomerProvider {
public:
    virtual ~RezoomerProvider() = default;

    [[nodiscard]] virtual Vertex2f getScreenSize() const = 0;
    virtual Vertex2f convertXYCoordinateToScreenCoordinate(const Vertex2i& point) = 0;
};

class RouteGuidanceProvider {
public:
    virtual ~RouteGuidanceProvider() = default;

    virtual bool getIsRouteGuidanceEnabled(const Vertex2i& point) = 0;
};

class AutoRouterTuner {
public:
    virtual ~AutoRouterTuner() = default;

    /// A rerouter or rezoomer that is running does not get the new one, and loses the old.
    virtual void setRerouterDelegate(vboost::shared_ptr<RerouterDelegate> delegate) = 0;
    virtual void setRouteGuidanceProvider(vboost::shared_ptr<RouteGuidanceProvider> provider) = 0;
    virtual void setRezoomerDelegate(vboost::shared_ptr<RezoomerDelegate> delegate) = 0;
    virtual void setRezoomerProvider(vboost::shared_ptr<RezoomerProvider> provider) = 0;

    virtual void onRouteVisibilityChanged(bool visible) = 0;
    virtual void onAutoRerouteSettingChanged(bool on) = 0;
    virtual void onAutoRerouteMetaInformationChanged(bool guidanceAvailable) = 0;
    virtual void onMapRotationSettingChanged(bool on) = 0;
    virtual void onAutoZoomSettingChanged(bool on) = 0;
    virtual void onTouchEventOccuried() = 0;
};

} // namespace Orvik::Routing
