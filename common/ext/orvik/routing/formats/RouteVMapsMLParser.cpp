/*
 * Builds the list of public transport routes in two stages. The VMapsML library first makes a tree
 * of geo objects from the text, with the delegate supplying the metadata, and the functions here
 * then walk that tree. A collection directly under the root is a route if it carries path
 * metadata, and its legs lie two levels further down, marked by segment metadata. Each leg becomes
 * one segment with its text, description, polylines and station names. No state is kept between
 * calls.
 */
#include "common/ext/orvik/routing/formats/RouteVMapsMLParser.h"

#include "common/ext/orvik/routing/formats/RouteVMapsMLParserDelegate.h"
#include "common/ext/orvik/vmapsml/GeoObjectCollection/GeoObject/VMapsMLGeoObject.h"
#include "common/ext/orvik/vmapsml/MetaData/MassTransitMetaData.h"
#include "common/ext/orvik/vmapsml/VMapsML.h"
#include "pal/core/Arithmetic.h"

namespace Orvik::Routing {

namespace {

using Collection = VMapsMLGeoObjectCollection;

constexpr Math::Color WALK_COLOR{0, 0, 0, 127};
constexpr Math::Color WALK_NIGHT_COLOR{255, 255, 255, 127};
constexpr Math::Color RIDE_COLOR{108, 0, 255, 127};
constexpr Math::Color RIDE_NIGHT_COLOR{255, 0, 108, 127};

// Visits direct children only. The cast gives null for lines, points and other objects, which are
// passed over, so callers nest calls to go deeper.
template <class Visit>
void forEachCollectionIn(const Collection& parent, Visit visit)
{
    for (const auto& child : parent.getGeoObjects()) {
        if (const auto* collection = dynamic_cast<const Collection*>(child.get()))
            visit(*collection);
    }
}

/// In single precision: the inexact values are the ones that are stored, and that Java has always got.
int64_t nanosecondsOf(float seconds)
{
    // A float keeps 24 significant bits, so long times are off by some microseconds: 3600 s gives
    // 3599999959040 ns. Multiplying in double would change the stored values.
    return Pal::saturate<int64_t>(seconds * static_cast<float>(NANOSECONDS_PER_SECOND));
}

/// Descriptions come with a little HTML in them.
std::string toPlainText(std::string_view html)
{
    // No pattern is a prefix of another, so at most one matches at a position and their order does
    // not matter. Other tags and entities stay as they are.
    static constexpr std::pair<std::string_view, std::string_view> REPLACEMENTS[] = {
        {"<br/>", "\n"}, {"&laquo;", "«"}, {"&raquo;", "»"}};
    std::string text;
    while (!html.empty()) {
        // Without a match one byte is copied to itself. Multi-byte UTF-8 characters thus pass
        // through unharmed, and each round removes at least one byte, so the loop ends.
        std::pair step(html.substr(0, 1), html.substr(0, 1));
        for (const auto& replacement : REPLACEMENTS) {
            if (html.starts_with(replacement.first))
                step = replacement;
        }
        text += step.second;
        html.remove_prefix(step.first.size());
    }
    return text;
}

RouteSegmentType rideTypeOf(VMapsMLPTTransportType vehicle)
{
    if (vehicle == VMapsMLPTTransportType::UNDERGROUND)
        return RouteSegmentType::UNDERGROUND;
    return vehicle == VMapsMLPTTransportType::UNKNOWN ? RouteSegmentType::OTHER : RouteSegmentType::GROUND_TRANSPORT;
}

RouteSegmentType segmentTypeOf(const VMapsMLSegmentMetaData& leg)
{
    switch (leg.segmentType) {
    case VMapsMLPTSegmentType::WALK:
        return RouteSegmentType::WALK;
    case VMapsMLPTSegmentType::WAIT:
        return RouteSegmentType::WAIT;
    case VMapsMLPTSegmentType::TRANSFER:
        return RouteSegmentType::TRANSFER;
    case VMapsMLPTSegmentType::TRANSPORT:
        // The first vehicle decides for the whole leg: one that lists a metro line first and a bus
        // second counts as UNDERGROUND.
        return rideTypeOf(leg.transports.front()->type);
    case VMapsMLPTSegmentType::TAXI:
        return RouteSegmentType::TAXI;
    }
    return RouteSegmentType::OTHER;
}

void describe(const VMapsMLSegmentMetaData& leg, RouteSegmentDescription& description)
{
    const RouteSegmentType type = segmentTypeOf(leg);
    description.setSegmentType(type);
    // Only walking has colours of its own; waits, transfers and taxis share those of a ride.
    description.setColor(type == RouteSegmentType::WALK ? WALK_COLOR : RIDE_COLOR);
    description.setColorNightMode(type == RouteSegmentType::WALK ? WALK_NIGHT_COLOR : RIDE_NIGHT_COLOR);
    description.setTimeInNanoSeconds(nanosecondsOf(leg.cost->time));
    description.setDistance(Pal::saturate<uint32_t>(leg.cost->walkingDist));
    // A ground leg keeps the whole list of vehicles, while an underground leg below keeps the name
    // and colour of its first line only. A ride of unknown kind is OTHER and gets neither.
    if (type == RouteSegmentType::GROUND_TRANSPORT)
        description.setTransports(leg.transports);
    if (type == RouteSegmentType::UNDERGROUND) {
        const VMapsMLPTTransport& line = *leg.transports.front();
        description.setLineName(line.name);
        // The line's colour is optional in the reply; without it the description keeps the value
        // it had.
        if (line.color)
            description.setLineColor({line.color->getR(), line.color->getG(), line.color->getB(), line.color->getA()});
    }
}

RoutePolyline::SharedPtr readPolyline(const VMapsMLLineString& line)
{
    auto polyline = vboost::make_shared<RoutePolyline>();
    polyline->reserve(line.getPoints().size());
    // Latitude goes first, and both coordinates are narrowed from the markup's precision to float.
    for (const VMapsMLPoint& point : line.getPoints())
        polyline->addPoint({{static_cast<float>(point.getLatitude()), static_cast<float>(point.getLongitude())}, 0});
    return polyline;
}

RouteSegment::SharedPtr readLeg(const Collection& collection, const VMapsMLSegmentMetaData& leg)
{
    auto segment = vboost::make_shared<RouteSegment>();
    segment->setStreet(toPlainText(leg.humanDescription));
    describe(leg, *segment->getSegmentDescription());
    // Polylines and stations are added in document order, which gives the course of the leg. A
    // line is tested for first, so stop metadata on a line adds no station; a point without stop
    // metadata is skipped.
    for (const auto& child : collection.getGeoObjects()) {
        const auto* stop = child->firstMetaData<VMapsMLPTStopMetaData>();
        if (const auto* line = dynamic_cast<const VMapsMLLineString*>(child.get()))
            segment->addPolyLine(readPolyline(*line));
        else if (stop && child->getGeoObjectType() == VMapsMLGeoObjectType::POINT)
            segment->getSegmentDescription()->getStations().push_back(stop->name);
    }
    return segment;
}

Route::SharedPtr readRoute(const Collection& collection, const VMapsMLMTCost& cost)
{
    auto route = vboost::make_shared<Route>();
    route->setRouteType(ROUTE_TYPE_PUBLIC_TRANSPORT);
    route->setDuration(nanosecondsOf(cost.time));
    route->setWalkLength(Pal::saturate(cost.walkingDist));
    route->setTransfersCount(Pal::saturate(cost.transfers));
    // The level between route and leg only groups: its own metadata is not looked at, and the legs
    // of all groups end up in one list, in document order.
    forEachCollectionIn(collection, [&](const Collection& group) {
        forEachCollectionIn(group, [&](const Collection& member) {
            if (const auto* leg = member.firstMetaData<VMapsMLSegmentMetaData>())
                route->getSegmentList().push_back(readLeg(member, *leg));
        });
    });
    return route;
}

} // namespace

std::optional<Routes> RouteVMapsMLParser::parse(IO::ByteSpan text)
{
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    const auto document =
        VMapsML::processVMapsML(IO::asText(text), vboost::make_shared<RouteVMapsMLParserDelegate>(), errors);
    // A tree may exist although errors were collected on the way; it is dropped whole, so no
    // half-read route gets out.
    if (!document || errors->hasError())
        return std::nullopt;
    Routes routes;
    // Valid markup without a root collection, or without path metadata in it, gives an empty list,
    // which callers can tell from the nullopt of bad text.
    if (const auto& root = document->getGeoObjectCollection()) {
        forEachCollectionIn(*root, [&](const Collection& member) {
            if (const auto* path = member.firstMetaData<VMapsMLPathDesctiprtion>())
                routes.push_back(readRoute(member, *path->cost));
        });
    }
    return routes;
}

} // namespace Orvik::Routing
