/*
 * Stores a set of built routes with the parameters they came from, and loads them back. The
 * parameters go out as bare values, so the reader must take them in the writer's order and widths.
 */
#include "common/ext/orvik/routing/RouteInfo.h"

#include "common/ext/orvik/routing/model/StoredRecords.h"

namespace Orvik::Routing {

void RouteBuildParams::writeToStream(IO::OutputStream& out) const
{
    for (const LatLon& point : {startPoint, endPoint}) {
        out.writeFloat(point.lat);
        out.writeFloat(point.lon);
    }
    out.writeInt(routeType);
    IO::writeOptionalRecord(out, extraData);
    out.writeBool(includesTraffic);
    out.writeBool(assist);
    out.writeInt(static_cast<int32_t>(routeCount));
    out.writeBool(rebuild);
}

void RouteBuildParams::readFromStream(IO::InputStream& in)
{
    // Braced initialisers run left to right, so the latitude is read before the longitude, as it
    // was written.
    startPoint = {in.readFloat(), in.readFloat()};
    endPoint = {in.readFloat(), in.readFloat()};
    routeType = static_cast<RouteType>(in.readInt());
    extraData = in.readBool() ? readShared<RouteRequest::ExtraData>(in) : nullptr;
    includesTraffic = in.readBool();
    assist = in.readBool();
    routeCount = static_cast<unsigned>(in.readInt());
    rebuild = in.readBool();
}

void RouteInfo::writeToStream(IO::OutputStream& out) const
{
    IO::writeRecords(out, routes_);
    // Needs `params_` to be set: a default-constructed info has none until it is read.
    params_->writeToStream(out);
}

void RouteInfo::readFromStream(IO::InputStream& in)
{
    routes_ = readStoredList(in, readShared<Route>);
    params_ = readShared<RouteBuildParams>(in);
}

} // namespace Orvik::Routing
