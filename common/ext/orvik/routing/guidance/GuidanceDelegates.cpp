/*
 * Answers guidance's questions by locking the weakly held map and reading its camera and metadata.
 * Positions come from the last location fix, in world coordinates, and the one change made to the
 * map is a camera glide when a zoom step is granted.
 */
#include "common/ext/orvik/routing/guidance/GuidanceDelegates.h"

#include "common/ext/orvik/routing/guidance/GuidedMap.h"
#include "common/src/location/LocationManager.h"
#include "common/src/map/CameraController.h"

#include <numeric>

namespace Orvik::Routing {

namespace {

constexpr int FARTHEST_AUTOMATIC_ZOOM = 12;

std::optional<Vertex2i> driverPosition()
{
    const Location::Location fix = Location::LocationManager::getInstance()->getLastLocation();
    return fix.isUsable() ? std::optional(Vertex2i(fix.worldX, fix.worldY)) : std::nullopt;
}

Vertex2i middleOfView(const Camera& camera)
{
    Vertex2i min;
    Vertex2i max;
    camera.getBoundingRect(min, max);
    // std::midpoint cannot overflow, whereas adding two large world coordinates before halving
    // could.
    return {std::midpoint(min.x, max.x), std::midpoint(min.y, max.y)};
}

} // namespace

bool RerouterDelegateImpl::onRouteShouldBeRebuilded(RerouteReason reason)
{
    // The application is asked first, and its refusal is final; its consent still needs guidance
    // to be available on the map.
    if (wrapped_ && !wrapped_->onRouteShouldBeRebuilded(reason))
        return false;
    const auto map = map_.lock();
    // Without a usable fix, the middle of the view stands in for the driver.
    return map && isRouteGuidanceEnabled(*map, driverPosition().value_or(middleOfView(*map->getCamera())));
}

bool RezoomerDelegateImpl::onRouteShouldBeRezoomed(vboost::shared_ptr<Rezoomer> /*rezoomer*/, bool zoomIn)
{
    const auto map = map_.lock();
    const std::optional<Vertex2i> driver = driverPosition();
    if (!map || !driver)
        return false;
    const int zoom = map->getCamera()->getRoundedZoom();
    // Zooming out ends at level 12: from 13 a step is granted, from 12 or less it is refused.
    // Zooming in ends at MAX_ZOOM.
    if (zoomIn ? zoom >= Camera::MAX_ZOOM : zoom <= FARTHEST_AUTOMATIC_ZOOM)
        return false;
    map->getCameraController().zoomTo(*driver, static_cast<float>(zoomIn ? zoom + 1 : zoom - 1), true);
    return true;
}

Vertex2f RezoomerProviderImpl::getScreenSize() const
{
    const auto map = map_.lock();
    return map ? Math::toFloat(Vertex2i(map->getCamera()->getWidth(), map->getCamera()->getHeight())) : Vertex2f();
}

Vertex2f RezoomerProviderImpl::convertXYCoordinateToScreenCoordinate(const Vertex2i& point)
{
    Vertex2f screen;
    if (const auto map = map_.lock())
        map->getCamera()->worldToScreen2(point, screen);
    return screen;
}

bool RouteGuidanceProviderImpl::getIsRouteGuidanceEnabled(const Vertex2i& point)
{
    const auto map = map_.lock();
    return map && isRouteGuidanceEnabled(*map, point);
}

} // namespace Orvik::Routing
