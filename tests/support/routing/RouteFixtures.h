#pragma once

#include "common/ext/orvik/routing/model/Route.h"
#include "common/ext/orvik/routing/protobuf/RouterProtoFormat.pb.h"
#include "common/ext/orvik/routing/protobuf/RouterProtoFormat_v4.pb.h"

namespace Testing {

/// Metres east and north of latitude and longitude 0, where single precision is finest.
LatLon at(double east, double north);

/// A segment of one polyline for each list of points.
Orvik::Routing::Route::SharedPtr routeThrough(const std::vector<std::vector<LatLon>>& segments);

/// The sections of one vehicle route: 1,500 m in 100 s, or 160 s in traffic.
struct RouteSections {
    RouteSections();

    /// Goes straight on along "Street N", whose label is "label N"; each new point has its number as its zoom.
    void addPart(const std::vector<Vertex2i>& points);

    [[nodiscard]] proto::Message::Route encode() const;

    proto::v4::SectionMeta meta;
    proto::v4::SectionGeometry geometry;
    proto::v4::SectionBaseAttr attributes;
    proto::v4::SectionVisibility visibility;
    proto::v4::SectionLabels labels;
};

std::string replyOf(const std::vector<proto::Message::Route>& routes);

/// Does with a route all that the engine does: stores, measures, searches and tiles it.
void exercise(const Orvik::Routing::Route::SharedPtr& route);

} // namespace Testing
