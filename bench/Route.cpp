// Three vehicle routes from the reply's bytes to the model, against parsing the same messages and projecting each point
// to degrees and back, as the model holds both.

#include "bench/Ratio.h"
#include "common/ext/orvik/routing/formats/ProtobufRouteConverter.h"
#include "common/src/math/CoordConversion.h"
#include "tests/support/routing/RouteFixtures.h"

namespace {

constexpr int POINTS_PER_PART = 50;
constexpr double TARGET = 2;

std::string replyWith(int pointsPerRoute)
{
    Testing::RouteSections sections;
    std::vector<Vertex2i> part{{1'193'000'000, 711'000'000}};
    for (int i = 1; i <= pointsPerRoute; ++i) {
        part.push_back(part.back() + Vertex2i(1500, i % 7 * 400 - 1000));
        if (i % POINTS_PER_PART == 0) {
            sections.addPart(part);
            part = {part.back()};
        }
    }
    return Testing::replyOf({sections.encode(), sections.encode(), sections.encode()});
}

void parseAndProject(const std::string& reply)
{
    proto::Message message;
    if (!message.ParseFromString(reply))
        std::abort();
    for (const auto& route : message.route()) {
        Testing::RouteSections sections;
        int next = 0;
        for (auto* content : std::initializer_list<google::protobuf::MessageLite*>{
                 &sections.meta, &sections.geometry, &sections.attributes, &sections.visibility, &sections.labels})
            content->ParseFromString(route.section(next++).data());
        for (const auto& part : sections.geometry.part()) {
            for (const auto& point : part.point())
                benchmark::DoNotOptimize(CoordConversion::toXY(CoordConversion::toLL({point.x(), point.y()})));
        }
    }
}

double ratioFor(int pointsPerRoute)
{
    const std::string reply = replyWith(pointsPerRoute);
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
