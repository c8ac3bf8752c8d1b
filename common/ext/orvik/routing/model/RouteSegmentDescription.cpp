/*
 * Stores a segment's look and leg as a plain sequence of fields without tags, so writeToStream and
 * readFromStream must keep the same order and widths. The map of line names is not stored; reading
 * ends in setTransports, which builds it again from the transports.
 */
#include "common/ext/orvik/routing/model/RouteSegmentDescription.h"

#include "common/ext/orvik/routing/model/StoredRecords.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPTTransport.h"

#include <bit>

namespace Orvik::Routing {

namespace {

const char* keyOf(VMapsMLPTTransportType type)
{
    switch (type) {
    case VMapsMLPTTransportType::BUS:
        return RouteSegmentDescription::BUS_KEY;
    case VMapsMLPTTransportType::TROLLEYBUS:
        return RouteSegmentDescription::TROLLEYBUS_KEY;
    case VMapsMLPTTransportType::TRAMWAY:
        return RouteSegmentDescription::TRAMWAY_KEY;
    case VMapsMLPTTransportType::MINIBUS:
        return RouteSegmentDescription::MINIBUS_KEY;
    default:
        // A line of any other type has no key, so initTransportMap leaves it out of the names
        // while it stays in transports_.
        return nullptr;
    }
}

void writeColor(IO::OutputStream& out, Math::Color color)
{
    // The cast compiles only while Color is as large as an int32_t and trivially copyable.
    out.writeInt(std::bit_cast<int32_t>(color));
}

Math::Color readColor(IO::InputStream& in)
{
    return std::bit_cast<Math::Color>(in.readInt());
}

} // namespace

void RouteSegmentDescription::setTransports(Transports transports)
{
    transportNames_.clear();
    transports_ = std::move(transports);
    initTransportMap();
}

void RouteSegmentDescription::initTransportMap()
{
    for (const auto& transport : transports_) {
        if (const char* key = keyOf(transport->type))
            addTransport(transport->name, key);
    }
}

void RouteSegmentDescription::writeToStream(IO::OutputStream& out) const
{
    writeColor(out, color_);
    writeColor(out, nightColor_);
    out.writeInt(static_cast<int32_t>(type_));
    writeColor(out, lineColor_);
    out.writeString(lineName_);
    out.writeLongLong(timeNs_);
    out.writeInt(static_cast<int32_t>(distanceMetres_));
    IO::writeStrings(out, stations_);
    IO::writeRecords(out, transports_);
}

void RouteSegmentDescription::readFromStream(IO::InputStream& in)
{
    color_ = readColor(in);
    nightColor_ = readColor(in);
    type_ = static_cast<RouteSegmentType>(in.readInt());
    lineColor_ = readColor(in);
    lineName_ = in.readString();
    timeNs_ = in.readLongLong();
    // The casts here and in writeToStream undo each other, so the upper half of the unsigned range
    // survives: 3000000000 is stored as -1294967296 and comes back as 3000000000.
    distanceMetres_ = static_cast<uint32_t>(in.readInt());
    stations_ = readStoredStrings(in);
    setTransports(readStoredList(in, readShared<VMapsMLPTTransport>));
}

} // namespace Orvik::Routing
