/*
 * Turns the router's protobuf reply into routes. The outer message holds routes made of typed
 * sections, whose data are messages in their own right: readSection() decodes them one by one into
 * a Sections, firstIncomplete() judges the result, and createRouteSegments() joins geometry,
 * attributes, labels and zoom values into segments. Sections may come in any order, because
 * nothing is joined until the last has been read. A refusal is logged at each step on its way up,
 * and ends in an empty list.
 */
#include "common/ext/orvik/routing/formats/ProtobufRouteConverter.h"

#include "common/ext/orvik/routing/protobuf/RouterProtoFormat.pb.h"
#include "common/ext/orvik/routing/protobuf/RouterProtoFormat_v4.pb.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/util/Logger.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Text.h"

namespace Orvik::Routing {

namespace {

namespace v4 = proto::v4;

// These numbers arrive in the reply, so they must stay as the router sends them. The two kinds
// that the request does not ask for are named only to be logged and passed over.
enum SectionType : uint32_t {
    SECTION_META = 1,
    SECTION_GEOMETRY = 4,
    SECTION_BASE_ATTR = 5,
    SECTION_EXTRA_ATTR = 6,
    SECTION_JAMS = 7,
    SECTION_VISIBILITY = 8,
    SECTION_LABELS = 9,
};

using Part = std::vector<Vertex2i>;
using Geometry = std::vector<Part>;

struct Sections {
    v4::SectionMeta meta;
    // Starts as an empty list, because no value at all marks a geometry with an incomplete point.
    // A route without this section therefore goes on with zero parts, and passes only if it has no
    // attributes and no labels either.
    std::optional<Geometry> geometry = Geometry();
    v4::SectionBaseAttr baseAttr;
    v4::SectionVisibility visibility;
    v4::SectionLabels labels;
};

void complain(const char* step, const std::string& problem)
{
    Logger::log(Logger::LEVEL_ERROR, "ProtobufRouteConverter::%s()[%s]", step, problem.c_str());
}

/// Nothing when a point lacks a coordinate. A parsed point is an allocation of its own, so one message takes the parts
/// in turn: a long route would otherwise need more memory for its message than for its model.
std::optional<Geometry> readGeometry(const std::string& data)
{
    v4::EncodedGeometry encoded;
    encoded.ParsePartialFromString(data);
    Geometry geometry;
    v4::SectionGeometry::Part message;
    for (const std::string& bytes : encoded.part()) {
        // Two different faults: `whole` is false when the bytes break off or are malformed, while
        // IsInitialized() is false when a required field is missing. Only the second rejects the
        // geometry.
        const bool whole = message.ParsePartialFromString(bytes);
        if (!message.IsInitialized())
            return std::nullopt;
        Part& part = geometry.emplace_back();
        part.reserve(static_cast<size_t>(message.point_size()));
        for (const auto& point : message.point())
            part.emplace_back(point.x(), point.y());
        // A broken part keeps the points read so far and ends the list. A shortened part can thus
        // only be the last, and cannot put the zoom values of later parts out of step. If there
        // are attributes for more parts, createRouteSegments() refuses the route.
        if (!whole)
            break;
    }
    return geometry;
}

/// A section that breaks off counts for what it gave: completeness is judged afterwards.
void readSection(const proto::Section& section, Sections& sections)
{
    // Parsing clears its target first, so a repeated section replaces the earlier one and does not
    // add to it.
    switch (section.type()) {
    case SECTION_META:
        sections.meta.ParsePartialFromString(section.data());
        break;
    case SECTION_GEOMETRY:
        sections.geometry = readGeometry(section.data());
        break;
    case SECTION_BASE_ATTR:
        sections.baseAttr.ParsePartialFromString(section.data());
        break;
    case SECTION_VISIBILITY:
        sections.visibility.ParsePartialFromString(section.data());
        break;
    case SECTION_LABELS:
        sections.labels.ParsePartialFromString(section.data());
        break;
    case SECTION_EXTRA_ATTR:
        complain("parseRoute", "extra_attr section received, but not requested");
        break;
    case SECTION_JAMS:
        complain("parseRoute", "jams section received, but not requested");
        break;
    default:
        complain("parseRoute", Text::format("Unexpected section of type: %u received", section.type()));
    }
}

/// The other two sections have no required field.
const char* firstIncomplete(const Sections& sections)
{
    if (!sections.meta.IsInitialized())
        return "meta";
    if (!sections.geometry)
        return "geometry";
    return sections.baseAttr.IsInitialized() ? nullptr : "baseAttr";
}

bool isRouteAction(uint32_t code)
{
    if (code >= RouteSegment::FIRST_ACTION_CODE && code <= RouteSegment::LAST_ACTION_CODE)
        return true;
    complain("toRouteAction", Text::format("Unexpected action code: %u", code));
    return false;
}

/// Leaves `zoomIndex` on the part's last point, which is also the first of the next part.
RoutePolyline::SharedPtr createPolyline(const Part& part, const v4::SectionVisibility& visibility, int& zoomIndex)
{
    // Compares with the zoom values that are left, before any is read: the loop below indexes them
    // without a check of its own.
    if (std::ssize(part) > visibility.zoom_size() - zoomIndex) {
        complain("createPolyline",
                 Text::format("not enough visibility zoom values. Index: %d not found", visibility.zoom_size()));
        return nullptr;
    }
    auto polyline = vboost::make_shared<RoutePolyline>();
    polyline->reserve(part.size());
    for (const Vertex2i& point : part)
        polyline->addPoint({CoordConversion::toLL(point), Pal::saturate(visibility.zoom(zoomIndex++))});
    // Neighbouring parts share a point but not its zoom value. Parts of 3 and 4 points use the
    // values 0 to 2 and 2 to 5, so 6 values serve 7 points. An empty part has used none, and
    // stepping back there would give -1 at the start of a route.
    if (!part.empty())
        --zoomIndex;
    return polyline;
}

RouteSegment::SharedPtr createSegment(const v4::SectionBaseAttr::Attributes& attributes,
                                      const v4::SectionLabels::Label& labels, RoutePolyline::SharedPtr polyline)
{
    auto segment = vboost::make_shared<RouteSegment>();
    segment->setActionCode(attributes.action());
    segment->setStreet(attributes.street());
    segment->setExit(attributes.exit());
    segment->setExitNumber(attributes.exit_number());
    segment->setBlocked(attributes.blocked());
    for (const std::string& text : labels.text())
        segment->addStringToLabel(text);
    segment->addPolyLine(std::move(polyline));
    return segment;
}

// The part, the attributes and the labels with the same index make one segment, so the three
// counts must agree. Needs a geometry, which firstIncomplete() has made sure of. A refusal can
// leave earlier segments in the list; parseRoute() then drops the whole route.
bool createRouteSegments(const Sections& sections, Route::Segments& segments)
{
    const auto refuse = [](const std::string& problem) {
        complain("createRouteSegments", problem);
        return false;
    };
    const Geometry& geometry = *sections.geometry;
    const auto count = std::ssize(geometry);
    if (count != sections.baseAttr.attr_size())
        return refuse("geometry.part_size() != baseAttr.attr_size()");
    if (count != sections.labels.labels_size())
        return refuse("geometry.part_size() != labels.labels_size()");

    // Carried from part to part, since the zoom values form one run along the whole route.
    int zoomIndex = 0;
    for (int i = 0; i < count; ++i) {
        // Must come before createSegment(), which passes the code on unchecked.
        if (!isRouteAction(sections.baseAttr.attr(i).action()))
            return refuse(Text::format("unknown route action for segment number: %d", i));
        auto polyline = createPolyline(geometry[static_cast<size_t>(i)], sections.visibility, zoomIndex);
        if (!polyline)
            return refuse(Text::format("could not create polyline for segment number: %d", i));
        segments.push_back(createSegment(sections.baseAttr.attr(i), sections.labels.labels(i), std::move(polyline)));
    }
    return true;
}

Route::SharedPtr parseRoute(const proto::Message::Route& message, bool includesTrafficInfo)
{
    Sections sections;
    for (const proto::Section& section : message.section())
        readSection(section, sections);
    if (const char* name = firstIncomplete(sections)) {
        complain("parseRoute", Text::format("%s section absent", name));
        return nullptr;
    }

    auto route = vboost::make_shared<Route>();
    // Seconds in the reply become nanoseconds in the model: 90 is stored as 90000000000.
    route->setDuration(sections.meta.duration() * NANOSECONDS_PER_SECOND);
    route->setJamsTime(sections.meta.jams_duration() * NANOSECONDS_PER_SECOND);
    route->setLength(Pal::saturate(sections.meta.length()));
    route->setBlocked(sections.meta.blocked());
    route->setIncludesTrafficInfo(includesTrafficInfo);
    if (createRouteSegments(sections, route->getSegmentList()))
        return route;
    complain("parseRoute", "Could not create route segments");
    return nullptr;
}

} // namespace

Routes ProtobufRouteConverter::parseProtobuf(IO::ByteSpan bytes, bool includesTrafficInfo)
{
    proto::Message message;
    // Unlike a section, the outer message must parse to its end and have its required fields.
    // Sections are still plain bytes at this point, so damage inside them shows only in
    // readSection().
    if (!message.ParsePartialFromArray(bytes.data(), Pal::saturate(bytes.size())) || !message.IsInitialized())
        return {};
    Routes routes;
    for (const proto::Message::Route& encoded : message.route()) {
        Route::SharedPtr route = parseRoute(encoded, includesTrafficInfo);
        if (!route) {
            // Each route before this one was added, so the size is the zero-based position of the
            // bad one.
            complain("parseProtobuf", Text::format("Could not parse route: %zu", routes.size()));
            return {};
        }
        routes.push_back(std::move(route));
    }
    return routes;
}

} // namespace Orvik::Routing
