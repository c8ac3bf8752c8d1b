/*
 * Makes routes for tests in two ways, as ready model objects from points in metres or as encoded
 * sections of a router reply, and puts a finished route through the engine's operations. Sections
 * collect in shared messages as parts are added, and are serialized only when the route is
 * encoded.
 */
#include "tests/support/routing/RouteFixtures.h"

#include "common/ext/orvik/routing/guidance/Rerouter.h"
#include "common/ext/orvik/routing/guidance/Rezoomer.h"
#include "common/ext/orvik/routing/overlay/RouteData.h"
#include "tests/support/RecordingContext.h"

namespace Testing {

using namespace Orvik::Routing;

LatLon at(double east, double north)
{
    // The length of one degree at the equator: 111319.49 m east gives longitude 1. Away from the
    // equator a degree of longitude is shorter, so keep the distances small.
    constexpr double METRES_PER_DEGREE = 111319.49;
    return {static_cast<float>(north / METRES_PER_DEGREE), static_cast<float>(east / METRES_PER_DEGREE)};
}

Route::SharedPtr routeThrough(const std::vector<std::vector<LatLon>>& segments)
{
    auto route = vboost::make_shared<Route>();
    for (const auto& points : segments) {
        const auto polyline = vboost::make_shared<RoutePolyline>();
        for (const LatLon& point : points)
            polyline->addPoint({point, 0});
        // An empty list of points still yields a segment, with an empty polyline.
        route->getSegmentList().emplace_back(vboost::make_shared<RouteSegment>())->addPolyLine(polyline);
    }
    return route;
}

RouteSections::RouteSections()
{
    meta.set_duration(100);
    meta.set_jams_duration(160);
    meta.set_length(1500);
}

void RouteSections::addPart(const std::vector<Vertex2i>& points)
{
    // Read before the part is added, so numbering starts at 0.
    const std::string number = std::to_string(geometry.part_size());
    auto* part = geometry.add_part();
    for (const Vertex2i& point : points) {
        // The first point of a later part gets no zoom of its own, as it counts as the last point
        // of the part before. Parts of 3 and then 2 points give four zooms, 0 to 3. Start each
        // part where the previous one ended.
        if (part->point_size() > 0 || visibility.zoom_size() == 0)
            visibility.add_zoom(static_cast<uint32_t>(visibility.zoom_size()));
        auto* encoded = part->add_point();
        encoded->set_x(point.x);
        encoded->set_y(point.y);
    }
    // One attribute and one label per part keep the three lists in step by index.
    auto* attribute = attributes.add_attr();
    attribute->set_action(1);
    attribute->set_street("Street " + number);
    labels.add_labels()->add_text("label " + number);
}

proto::Message::Route RouteSections::encode() const
{
    const std::pair<uint32_t, const google::protobuf::MessageLite*> sections[] = {
        {1, &meta}, {4, &geometry}, {5, &attributes}, {8, &visibility}, {9, &labels}};
    proto::Message::Route route;
    for (const auto& [type, content] : sections) {
        auto* section = route.add_section();
        section->set_type(type);
        // The partial form does not check for required fields, so a test can encode a section that
        // lacks some.
        section->set_data(content->SerializePartialAsString());
    }
    return route;
}

std::string replyOf(const std::vector<proto::Message::Route>& routes)
{
    proto::Message message;
    message.set_header("");
    for (const auto& route : routes)
        *message.add_route() = route;
    return message.SerializeAsString();
}

void exercise(const Route::SharedPtr& route)
{
    constexpr int ZOOM = 3;
    const LatLon here{52, 20};
    // `back()` needs a route whose clone has at least one step.
    route->clone()->getStepList().back()->getTip();
    route->getLengthXY();
    route->getRestDistanceFromPoint(here);
    SimpleRezoomer::findImportantPoint(route->getAllLLPoints(), here);
    static_cast<void>(AsyncRerouteCheck{route->getAllLLPoints(), here, here, {5, 5}}.run());

    // The corners lie at one and three quarters of 2^31; 3 << 29 is 1610612736, which still fits
    // an int.
    const RouteData tiling(route, {{1 << 29, 1 << 29}, {3 << 29, 3 << 29}}, ZOOM, false);
    RecordingContext context;
    for (const Vertex2i& tile : tiling.getAllTilesWithRoute())
        tiling.drawTile(tile, {0, 0}, {128, 128}, context, false);
}

} // namespace Testing
