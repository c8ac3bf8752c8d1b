/*
 * Makes the lines of a turn list from a segment and a kind that the factories choose. The position
 * is taken from the segment once, in the constructor, while the tip is put together when first
 * asked for and then kept.
 */
#include "common/ext/orvik/routing/model/RouteStep.h"

#include "common/src/math/CoordConversion.h"

namespace Orvik::Routing {

RouteStep::RouteStep(RouteSegment::SharedPtr segment, RouteStepKind kind) : segment_(std::move(segment)), kind_(kind)
{
    // segment_ is null for this kind, and the lines below would dereference it.
    if (kind_ == RouteStepKind::BEFORE_START)
        return;
    // The pointer is null when the polyline at that end is empty; the coordinate then keeps its
    // initial value.
    if (const LatLon* point = kind_ == RouteStepKind::AT_FINISH ? segment_->getLastPoint() : segment_->getFirstPoint())
        coordinate_ = *point;
    coordinateXY_ = CoordConversion::toXY(coordinate_);
}

RouteStep::SharedPtr RouteStep::routeStepBeforeStart()
{
    return vboost::make_shared<RouteStep>(nullptr, RouteStepKind::BEFORE_START);
}

RouteStep::SharedPtr RouteStep::routeStepOnSegment(RouteSegment::SharedPtr segment)
{
    return vboost::make_shared<RouteStep>(std::move(segment), RouteStepKind::ON_SEGMENT);
}

RouteStep::SharedPtr RouteStep::routeStepAtFinish(RouteSegment::SharedPtr segment)
{
    return vboost::make_shared<RouteStep>(std::move(segment), RouteStepKind::AT_FINISH);
}

const std::string& RouteStep::getTip()
{
    if (tip_.empty())
        tip_ = getTipTitle() + ", " + getTipSubtitle();
    return tip_;
}

std::string RouteStep::getTipTitle() const
{
    using Util::LocalizationID;
    using Util::StringLocalizer;
    if (!segment_)
        return {};
    const LocalizationID id = segment_->localizationIDFromActionCode();
    std::string title = id == LocalizationID::NO_MANOEUVRE ? std::string() : StringLocalizer::getStringByID(id);
    bool exit = false;
    // Called for the flag alone; the words for the manoeuvre are already in the title.
    segment_->actionCodeWithExitFlag(exit);
    if (exit)
        title += ", " + StringLocalizer::getStringByID(LocalizationID::MANOEUVRE_EXIT);
    return title;
}

} // namespace Orvik::Routing
