#include "android/routing/AndroidRouteListeners.h"

#include "android/bridge/ByteBufferOutputStream.h"
#include "common/ext/orvik/routing/RouteInfo.h"
#include "common/src/io/Collections.h"

namespace {

using namespace Orvik::Routing;

/// Java gets the ends and the extent of a segment in place of its polylines, which only the engine draws.
void writeSegment(IO::OutputStream& out, const RouteSegment& segment, bool ofVehicle)
{
    out.writeString(segment.getStreet());
    out.writeInt(static_cast<int32_t>(segment.getActionCode()));
    IO::writeOptionalRecord(out, segment.getFirstPoint());
    IO::writeOptionalRecord(out, segment.getLastPoint());
    Vertex2i min;
    Vertex2i max;
    segment.calculateBoundingBox(min, max);
    for (const int coordinate : {min.x, min.y, max.x, max.y})
        out.writeInt(coordinate);
    segment.getSegmentDescription()->writeToStream(out);
    if (ofVehicle)
        segment.writeVehicleFields(out);
}

void writeRoute(IO::OutputStream& out, const Route& route)
{
    const bool ofVehicle = route.getRouteType() == ROUTE_TYPE_VEHICLE;
    route.writeSummary(out);
    IO::writeCollection(out, route.getSegmentList(),
                        [&](const auto& segment) { writeSegment(out, *segment, ofVehicle); });
    if (ofVehicle)
        route.writeVehicleFields(out);
}

} // namespace

void AndroidRouteBuildEventHandler::onRouteBuiltOrRestored(const Routes& routes, const Params& params,
                                                           bool restored) const
{
    const auto routesRecord = recordForJava([&](IO::OutputStream& out) {
        IO::writeCollection(out, routes, [&](const auto& route) { writeRoute(out, *route); });
    });
    const auto paramsRecord = recordForJava([&](IO::OutputStream& out) { params->writeToStream(out); });
    controller_.onRouteBuiltOrRestored(routesRecord, paramsRecord, restored);
}
