// Three vehicle routes from the reply's bytes to the model, against parsing the same messages on an arena and
// projecting each point to degrees and back, as the model holds both.

#include "bench/Ratio.h"
#include "common/ext/orvik/routing/formats/ProtobufRouteConverter.h"
#include "common/src/math/CoordConversion.h"
#include "tests/support/routing/RouteFixtures.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int POINTS_PER_PART = 50;
constexpr double TARGET = 1.1;

// A part is added at every fiftieth step, so pointsPerRoute has to be a multiple of
// POINTS_PER_PART: 120 would give two parts and lose the last 20 points. The three routes of the
// reply have equal sections.
std::string replyWith(int pointsPerRoute)
{
    Testing::RouteSections sections;
    std::vector<Vertex2i> part{{1'193'000'000, 711'000'000}};
    for (int i = 1; i <= pointsPerRoute; ++i) {
        // Seven steps in y run from -1000 to 1400 and add up to 1400, so the line bends but drifts
        // slowly. At 200,000 points x ends at 1,493,000,000, still within 32 bits.
        part.push_back(part.back() + Vertex2i(1500, i % 7 * 400 - 1000));
        if (i % POINTS_PER_PART == 0) {
            sections.addPart(part);
            // The next part begins where this one ended, which makes 51 points in each.
            part = {part.back()};
        }
    }
    return Testing::replyOf({sections.encode(), sections.encode(), sections.encode()});
}

// The arena owns the message and frees it when it goes itself, so callers must not delete it.
template <class Message>
Message* onArena(google::protobuf::Arena& arena)
{
    return google::protobuf::Arena::CreateMessage<Message>(&arena);
}

void parseAndProject(const std::string& reply)
{
    google::protobuf::Arena arena;
    auto* message = onArena<proto::Message>(arena);
    if (!message->ParseFromString(reply))
        std::abort();
    for (const auto& route : message->route()) {
        auto* geometry = onArena<proto::v4::SectionGeometry>(arena);
        // Sections are read by position, so the order of this list has to be that of the route's
        // sections; geometry is section 1 and has a name because its points are walked afterwards.
        int next = 0;
        for (auto* content : std::initializer_list<google::protobuf::MessageLite*>{
                 onArena<proto::v4::SectionMeta>(arena), geometry, onArena<proto::v4::SectionBaseAttr>(arena),
                 onArena<proto::v4::SectionVisibility>(arena), onArena<proto::v4::SectionLabels>(arena)})
            content->ParseFromString(route.section(next++).data());
        for (const auto& part : geometry->part()) {
            for (const auto& point : part.point())
                benchmark::DoNotOptimize(CoordConversion::toXY(CoordConversion::toLL({point.x(), point.y()})));
        }
    }
}

double ratioFor(int pointsPerRoute)
{
    const std::string reply = replyWith(pointsPerRoute);
    // The model holds each part whole, so the point where two parts meet comes twice.
    const size_t points = static_cast<size_t>(pointsPerRoute / POINTS_PER_PART * (POINTS_PER_PART + 1));
    // Checked once before the timing, point by point count: 20,000 points make 400 parts of 51, so
    // 20,400. The timed runs check only the number of routes.
    const auto routes = Orvik::Routing::ProtobufRouteConverter::parseProtobuf(IO::asBytes(reply), true);
    if (routes.size() != 3 || std::any_of(routes.begin(), routes.end(),
                                          [&](const auto& route) { return route->getAllXYPoints().size() != points; }))
        throw std::runtime_error("the engine read other routes than the reply's");
    return Bench::ratioOf(
        [&] {
            if (Orvik::Routing::ProtobufRouteConverter::parseProtobuf(IO::asBytes(reply), true).size() != 3)
                std::abort();
        },
        [&] { parseAndProject(reply); });
}

} // namespace

int main()
{
    Bench::report("route", ratioFor(20'000), TARGET);
    Bench::report("route-tenfold", ratioFor(200'000), TARGET);
}
