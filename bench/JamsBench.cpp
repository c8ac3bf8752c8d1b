// Decoding jams and cutting them into tiles, against parsing the same reply and filing each segment under the tiles of
// its two ends.

#include "bench/Ratio.h"
#include "common/src/map/overlay/SurfaceOverlay.h"
#include "common/src/view/Positionable.h"
#include "tests/support/jams/JamsFixtures.h"

#include <random>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr int ZOOM = 14;
constexpr float UNITS_PER_PIXEL = 512;
constexpr int SEGMENTS_PER_TRACK = 10;
constexpr Vertex2i CENTRE{1 << 30, 1 << 29};
constexpr double TARGET = 1.3;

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

/// Consecutive segments of one track in one tile, as the least that a drawing of the tile needs.
struct Segments {
    uint32_t track;
    uint32_t first;
    uint32_t last;
};

/// The floor: the parse, and each segment filed under the tiles of its two ends, with no margin, arrows or styles.
size_t parseAndFile(const std::string& reply)
{
    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<Testing::JamsMessage>(&arena);
    if (!message->ParseFromString(reply))
        std::abort();
    constexpr int SHIFT = Positionable::getWorldShift(ZOOM);
    std::unordered_map<Vertex2i, std::vector<Segments>, Overlay::TileIndexHash> tiles;
    const auto file = [&](const Vertex2i& tile, uint32_t track, uint32_t segment) {
        std::vector<Segments>& runs = tiles[tile];
        if (!runs.empty() && runs.back().track == track && runs.back().last + 1 >= segment)
            runs.back().last = segment;
        else
            runs.push_back({track, segment, segment});
    };
    for (uint32_t track = 0; track < static_cast<uint32_t>(message->tracks_size()); ++track) {
        const auto& points = message->tracks(static_cast<int>(track)).points();
        for (int end = 1; end < points.size(); ++end) {
            const Vertex2i from(points[end - 1].x() >> SHIFT, points[end - 1].y() >> SHIFT);
            const Vertex2i to(points[end].x() >> SHIFT, points[end].y() >> SHIFT);
            file(from, track, static_cast<uint32_t>(end - 1));
            if (to != from)
                file(to, track, static_cast<uint32_t>(end - 1));
        }
    }
    return tiles.size();
}

double ratioFor(int segments)
{
    const std::string reply = replyOf(segments);
    const auto styles = Testing::jamsStyles();
    const auto decoded = Testing::decodeJams(IO::asBytes(reply), CENTRE, ZOOM, styles);
    std::vector<Vertex2i> tiles;
    if (decoded)
        decoded->getAllTilesWithTracks(tiles);
    // The engine's margins add tiles beside the lines, never fewer than the ends touch.
    if (tiles.size() < parseAndFile(reply))
        throw std::runtime_error("the engine filed the jams under too few tiles");
    return Bench::ratioOf(
        [&] {
            if (!Testing::decodeJams(IO::asBytes(reply), CENTRE, ZOOM, styles))
                std::abort();
        },
        [&] { benchmark::DoNotOptimize(parseAndFile(reply)); });
}

} // namespace

int main()
{
    Bench::report("jams", ratioFor(20'000), TARGET);
    Bench::report("jams-tenfold", ratioFor(200'000), TARGET);
}
