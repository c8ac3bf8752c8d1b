// Decoding jams and cutting them into tiles, against parsing the same reply and nothing more.

#include "bench/Ratio.h"
#include "tests/support/jams/JamsFixtures.h"

#include <random>

namespace {

constexpr int ZOOM = 14;
constexpr float UNITS_PER_PIXEL = 512;
constexpr int SEGMENTS_PER_TRACK = 10;
constexpr Vertex2i CENTRE{1 << 30, 1 << 29};
constexpr double TARGET = 5;

/// Gently winding streets with a point every 12 pixels, a third of them with arrows. 20,000 segments fill what a large
/// phone asks for, and more cover more ground.
std::string replyOf(int segments)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float reach = 1440 * UNITS_PER_PIXEL * std::sqrt(static_cast<float>(segments) / 20'000);
    Testing::JamsMessage message = Testing::emptyJams();
    for (int track = 0; track < segments / SEGMENTS_PER_TRACK; ++track) {
        Vertex2f position = Vertex2f{unit(random), unit(random)} * reach;
        float heading = 4 * unit(random);
        std::vector<Vertex2i> points;
        for (int point = 0; point <= SEGMENTS_PER_TRACK; ++point) {
            points.push_back(CENTRE + Vertex2i(static_cast<int>(position.x), static_cast<int>(position.y)));
            heading += unit(random) / 4;
            position += Vertex2f(std::cos(heading), std::sin(heading)) * (12 * UNITS_PER_PIXEL);
        }
        Testing::addTrack(message, 1 + track % 3, points);
    }
    return message.SerializeAsString();
}

double ratioFor(int segments)
{
    const std::string reply = replyOf(segments);
    const auto styles = Testing::jamsStyles();
    return Bench::ratioOf(
        [&] {
            if (!Testing::decodeJams(IO::asBytes(reply), CENTRE, ZOOM, styles))
                std::abort();
        },
        [&] {
            google::protobuf::Arena arena;
            if (!google::protobuf::Arena::CreateMessage<Testing::JamsMessage>(&arena)->ParseFromString(reply))
                std::abort();
        });
}

} // namespace

int main()
{
    Bench::report("jams", ratioFor(20'000), TARGET);
    Bench::report("jams-tenfold", ratioFor(200'000), TARGET);
}
