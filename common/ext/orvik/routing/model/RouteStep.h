#pragma once

#include "common/ext/orvik/routing/model/RouteSegment.h"

namespace Orvik::Routing {

enum class RouteStepKind { BEFORE_START, ON_SEGMENT, AT_FINISH };

/// One line of a route's turn-by-turn list.
class RouteStep {
public:
    using SharedPtr = vboost::shared_ptr<RouteStep>;

    RouteStep(RouteSegment::SharedPtr segment, RouteStepKind kind);

    static SharedPtr routeStepBeforeStart();
    static SharedPtr routeStepOnSegment(RouteSegment::SharedPtr segment);
    static SharedPtr routeStepAtFinish(RouteSegment::SharedPtr segment);

    /// Before the start there is no segment, and both coordinates are zero.
    [[nodiscard]] const RouteSegment::SharedPtr& getSegment() const { return segment_; }
    [[nodiscard]] RouteStepKind getKind() const { return kind_; }
    [[nodiscard]] LatLon getCoordinate() const { return coordinate_; }
    [[nodiscard]] Vertex2i getXYCoordinate() const { return coordinateXY_; }

    void setTipFromRoute(std::string tip) { tip_ = std::move(tip); }

    /// The tip that was set, or else title and subtitle.
    const std::string& getTip();
    [[nodiscard]] std::string getTipTitle() const;
    [[nodiscard]] std::string getTipSubtitle() const { return segment_ ? segment_->getStreet() : std::string(); }

private:
    RouteSegment::SharedPtr segment_;
    RouteStepKind kind_;
    std::string tip_;
    LatLon coordinate_;
    Vertex2i coordinateXY_;
};

} // namespace Orvik::Routing
