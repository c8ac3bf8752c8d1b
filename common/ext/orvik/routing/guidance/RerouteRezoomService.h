#pragma once

#include "common/ext/orvik/routing/RouteInterfaces.h"
#include "common/ext/orvik/routing/guidance/GuidanceInterfaces.h"
#include "common/src/location/LocationListener.h"

namespace Orvik::Routing {

class SimpleRerouter;
class SimpleRezoomer;

/// The switchboard of guidance: it keeps a rerouter and a rezoomer for as long as the route, the settings and the
/// driver's whereabouts allow each. A new route gets new ones. Main thread only.
class RerouteRezoomService final : public Location::LocationListener, public AutoRouterTuner {
public:
    /// The builder owns the service.
    explicit RerouteRezoomService(RouteBuilder& builder);
    ~RerouteRezoomService() override;

    void pause();
    void resume();

    /// An empty route ends guidance.
    void onRouteUpdated(Route::SharedPtr route, bool assist);

    /// No rebuild is on its way any more, and no new route comes of the one asked for; `withoutNetwork` when it found
    /// no network.
    void onRebuildFailed(bool withoutNetwork);

    void onLocationChanged(Location::LocationManager* manager, const Location::Location& fix) override;

    void setRerouterDelegate(vboost::shared_ptr<RerouterDelegate> delegate) override;
    void setRouteGuidanceProvider(vboost::shared_ptr<RouteGuidanceProvider> provider) override;
    void setRezoomerDelegate(vboost::shared_ptr<RezoomerDelegate> delegate) override;
    void setRezoomerProvider(vboost::shared_ptr<RezoomerProvider> provider) override;
    void onRouteVisibilityChanged(bool visible) override { setFlag(visible_, visible); }
    void onAutoRerouteSettingChanged(bool on) override { setFlag(autoReroute_, on); }
    void onAutoRerouteMetaInformationChanged(bool available) override { setFlag(guidanceAvailable_, available); }
    void onMapRotationSettingChanged(bool on) override { setFlag(mapRotation_, on); }
    void onAutoZoomSettingChanged(bool on) override { setFlag(autoZoom_, on); }
    void onTouchEventOccuried() override;

private:
    [[nodiscard]] bool isGuiding() const { return route_ && visible_ && assist_; }
    [[nodiscard]] bool isStartReroutingCondition() const { return isGuiding() && autoReroute_ && guidanceAvailable_; }
    [[nodiscard]] bool isStartRezoomingCondition() const { return isGuiding() && autoZoom_ && mapRotation_; }

    void setFlag(bool& flag, bool value);
    void onRerouteConditionUpdated();
    void onRezoomConditionUpdated();

    RouteBuilder& builder_;
    vboost::shared_ptr<RerouterDelegate> rerouterDelegate_;
    vboost::shared_ptr<RouteGuidanceProvider> guidanceProvider_;
    vboost::shared_ptr<RezoomerDelegate> rezoomerDelegate_;
    vboost::shared_ptr<RezoomerProvider> rezoomerProvider_;

    Route::SharedPtr route_;
    bool assist_ = false;
    bool visible_ = false;
    bool autoReroute_ = false;
    bool guidanceAvailable_ = false; ///< At the last fix.
    bool mapRotation_ = false;
    bool autoZoom_ = false;
    bool paused_ = false;

    vboost::shared_ptr<SimpleRerouter> rerouter_;
    vboost::shared_ptr<SimpleRezoomer> rezoomer_;
};

} // namespace Orvik::Routing
