#pragma once

#include "common/src/simulator/Player.h"
#include "pal/vboost/vboost.h"

namespace Orvik::Routing {
class Route;
}

namespace Simulator {

/// Drives along a route at the configured speed, and stops by itself past either end.
class RoutePlayer final : public LocationPlayer {
public:
    using LocationPlayer::LocationPlayer;

    /// Plays a copy, from its start. Does nothing without a route of at least two points.
    void startPlaying(const vboost::shared_ptr<Orvik::Routing::Route>& route);

    void update(Pal::Nanoseconds dt) override;

private:
    vboost::shared_ptr<Orvik::Routing::Route> route_;
    int distance_ = 0; ///< From the start, in units of the map plane.
};

} // namespace Simulator
