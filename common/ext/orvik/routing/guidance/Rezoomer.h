#pragma once

#include "common/ext/orvik/routing/guidance/GuidanceInterfaces.h"
#include "common/ext/orvik/routing/model/Route.h"
#include "common/src/location/LocationListener.h"
#include "common/src/tasking/TaskHolder.h"
#include "common/src/util/Timer.h"
#include "pal/core/Clock.h"

#include <deque>
#include <optional>
#include <span>

namespace Orvik::Routing {

class Rezoomer {
public:
    virtual ~Rezoomer() = default;
};

/// Zooms the map so that the driver and the next manoeuvre both show, unless the user has lately touched it.
/// Always owned by a shared pointer. Main thread only.
class SimpleRezoomer final : public Rezoomer,
                             public Location::LocationListener,
                             public vboost::enable_shared_from_this<SimpleRezoomer> {
public:
    /// Once the delegate or the provider is gone, it stops as if paused.
    SimpleRezoomer(Route::SharedPtr route, vboost::weak_ptr<RezoomerDelegate> delegate,
                   vboost::weak_ptr<RezoomerProvider> provider);
    ~SimpleRezoomer() override;

    void onPaused();
    void onResumed();
    void onTouchEventOccuried() { lastTouchTime_ = Pal::monotonicNow(); }
    void onLocationChanged(Location::LocationManager* manager, const Location::Location& fix) override;

    /// The first point ahead of `position` by which the route has turned sharply: the one after the corner. Any thread.
    static std::optional<LatLon> findImportantPoint(std::span<const LatLon> points, const LatLon& position);

    /// The levels to zoom in, or with a minus sign out, for a screen of `size` centred on the driver to show the
    /// manoeuvre. All are pixels.
    static int calcZoomSteps(const Vertex2f& size, const Vertex2f& driver, const Vertex2f& manoeuvre);

private:
    void startTimer();
    void stopTimer();
    void onTimerEvent();
    [[nodiscard]] LatLon getDriverPosition() const;
    void checkConditionsAndNotifyDelegate(const LatLon& point);

    Route::SharedPtr route_;
    vboost::weak_ptr<RezoomerDelegate> delegate_;
    vboost::weak_ptr<RezoomerProvider> provider_;
    std::optional<Pal::Nanoseconds> lastTouchTime_; ///< None before the first touch, which holds nothing off.
    std::deque<LatLon> recentFixes_;
    Util::Timer timer_{[this] { onTimerEvent(); }};
    Tasking::TaskHolder finder_{true};
};

} // namespace Orvik::Routing
