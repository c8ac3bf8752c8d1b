// Decoding jams and cutting them into tiles, against parsing the same reply and filing each segment under the tiles
// that its line's width touches, and each arrow under the tiles of its ends.

#include "bench/Ratio.h"
#include "common/src/map/overlay/SurfaceOverlay.h"
#include "common/src/view/Positionable.h"
#include "tests/support/jams/JamsFixtures.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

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

/// The fixture's lines are 8 pixels wide, and those of level 3 have arrows 20 pixels long every 30, with heads 6 long
/// and 4 to each side.
constexpr float HALF_WIDTH = 4 * UNITS_PER_PIXEL;
constexpr uint32_t LEVEL_WITH_ARROWS = 3;
constexpr float ARROW_DASH = 20 * UNITS_PER_PIXEL;
constexpr float ARROW_PERIOD = 30 * UNITS_PER_PIXEL;
constexpr float HEAD_LENGTH = 6 * UNITS_PER_PIXEL;
constexpr float HEAD_HEIGHT = 4 * UNITS_PER_PIXEL;
constexpr int SHIFT = Positionable::getWorldShift(ZOOM);

/// Consecutive segments or arrows of one track in one tile, as the least that a drawing of the tile needs.
struct Segments {
    uint32_t track;
    uint32_t first;
    uint32_t last;
    bool isArrows;
};

using Tiles = std::unordered_map<Vertex2i, std::vector<Segments>, Overlay::TileIndexHash>;

Vertex2i tileOf(const Vertex2i& point)
{
    return {point.x >> SHIFT, point.y >> SHIFT};
}

Vertex2i offsetBy(const Vertex2i& point, const Vertex2f& offset)
{
    return point + Vertex2i(static_cast<int>(offset.x), static_cast<int>(offset.y));
}

/// A line that crosses one border at most touches only the tiles of its ends.
void addTilesOn(const Vertex2i& from, const Vertex2i& to, std::vector<Vertex2i>& found)
{
    const Vertex2i first = tileOf(from);
    const Vertex2i last = tileOf(to);
    if (std::abs(last.x - first.x) + std::abs(last.y - first.y) > 1) {
        Positionable::getTilesOnLine(ZOOM, from, to, found);
        return;
    }
    for (const Vertex2i& tile : {first, last}) {
        if (std::find(found.begin(), found.end(), tile) == found.end())
            found.push_back(tile);
    }
}

bool isClearOfBorders(const Vertex2i& point)
{
    constexpr int LAST = (1 << SHIFT) - 1;
    return static_cast<float>(std::min(
               {point.x & LAST, point.y & LAST, LAST - (point.x & LAST), LAST - (point.y & LAST)})) > HALF_WIDTH;
}

/// The tiles under a segment's line, which is as wide as the margin to either side.
void findTilesBeside(const Vertex2i& from, const Vertex2i& to, std::vector<Vertex2i>& found)
{
    found.clear();
    if (tileOf(from) == tileOf(to) && isClearOfBorders(from) && isClearOfBorders(to)) {
        found.push_back(tileOf(from));
        return;
    }
    const Vertex2f along = Math::normalized(Math::toFloat(to - from));
    const Vertex2f side(-along.y * HALF_WIDTH, along.x * HALF_WIDTH);
    addTilesOn(from, to, found);
    addTilesOn(offsetBy(from, side), offsetBy(to, side), found);
    addTilesOn(offsetBy(from, -side), offsetBy(to, -side), found);
}

void fileSegment(Tiles& tiles, const Vertex2i& tile, uint32_t track, uint32_t segment)
{
    std::vector<Segments>& runs = tiles[tile];
    if (!runs.empty() && runs.back().track == track && runs.back().last + 1 == segment)
        runs.back().last = segment;
    else
        runs.push_back({track, segment, segment, false});
}

/// Only where the track's line is.
void fileArrow(Tiles& tiles, const Vertex2i& tile, uint32_t track, uint32_t arrow)
{
    const auto entry = tiles.find(tile);
    if (entry == tiles.end() || entry->second.back().track != track)
        return;
    Segments& latest = entry->second.back();
    if (latest.isArrows && latest.last + 1 >= arrow)
        latest.last = arrow;
    else
        entry->second.push_back({track, arrow, arrow, true});
}

/// Each arrow by the tiles of its ends and of its head's sides, which lie back from the tip along the segment.
uint32_t fileArrows(Tiles& tiles, const std::vector<Vertex2i>& points, uint32_t track, uint32_t arrow)
{
    std::vector<float> lengths{0};
    for (size_t end = 1; end < points.size(); ++end)
        lengths.push_back(lengths.back() + Math::length(Math::toFloat(points[end] - points[end - 1])));
    const float room = lengths.back() + ARROW_PERIOD - ARROW_DASH;
    const int count = static_cast<int>(room / ARROW_PERIOD);
    size_t segment = 1;
    const auto pointAt = [&](float distance, Vertex2f& direction) {
        while (segment + 1 < points.size() && lengths[segment] < distance)
            ++segment;
        const Vertex2f from = Math::toFloat(points[segment - 1]);
        direction = Math::normalized(Math::toFloat(points[segment]) - from);
        return from + direction * (distance - lengths[segment - 1]);
    };
    for (int i = 0; i < count; ++i, ++arrow) {
        const float start =
            (room - static_cast<float>(count) * ARROW_PERIOD) / 2 + static_cast<float>(i) * ARROW_PERIOD;
        Vertex2f direction;
        const Vertex2f tail = pointAt(start, direction);
        const Vertex2f tip = pointAt(start + ARROW_DASH, direction);
        const Vertex2f back = tip - direction * HEAD_LENGTH;
        const Vertex2f side = Vertex2f(-direction.y, direction.x) * HEAD_HEIGHT;
        for (const Vertex2f& point : {tail, tip, back + side, back - side})
            fileArrow(tiles, tileOf({static_cast<int>(point.x), static_cast<int>(point.y)}), track, arrow);
    }
    return arrow;
}

/// The floor: the parse, each segment filed under the tiles that its line's width touches, and the arrows of the
/// tracks that have them filed where the line is; with no styles, no sorting and no geometry kept for drawing.
Tiles parseAndFile(const std::string& reply)
{
    // The tracks are read one at a time into one message, as the engine reads them, so that the points of the whole
    // reply are not each made a message of their own.
    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<proto::jams::v2::Outline>(&arena);
    auto* wire = google::protobuf::Arena::CreateMessage<proto::jams::v2::JamsTrack>(&arena);
    if (!message->ParseFromString(reply))
        std::abort();
    Tiles tiles;
    std::vector<Vertex2i> points;
    std::vector<Vertex2i> found;
    uint32_t arrow = 0;
    for (uint32_t track = 0; track < static_cast<uint32_t>(message->tracks_size()); ++track) {
        if (!wire->ParseFromString(message->tracks(static_cast<int>(track))))
            std::abort();
        points.clear();
        for (const auto& point : wire->points())
            points.emplace_back(point.x(), point.y());
        for (uint32_t end = 1; end < points.size(); ++end) {
            findTilesBeside(points[end - 1], points[end], found);
            for (const Vertex2i& tile : found)
                fileSegment(tiles, tile, track, end - 1);
        }
        if (wire->level() == LEVEL_WITH_ARROWS)
            arrow = fileArrows(tiles, points, track, arrow);
    }
    return tiles;
}

std::vector<Vertex2i> sorted(std::vector<Vertex2i> tiles)
{
    std::sort(tiles.begin(), tiles.end(),
              [](const Vertex2i& a, const Vertex2i& b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); });
    return tiles;
}

double ratioFor(int segments)
{
    const std::string reply = replyOf(segments);
    const auto styles = Testing::jamsStyles();
    const auto decoded = Testing::decodeJams(IO::asBytes(reply), CENTRE, ZOOM, styles);
    std::vector<Vertex2i> tiles;
    if (decoded)
        decoded->getAllTilesWithTracks(tiles);
    std::vector<Vertex2i> filed;
    for (const auto& [tile, runs] : parseAndFile(reply))
        filed.push_back(tile);
    if (sorted(tiles) != sorted(filed))
        throw std::runtime_error("the engine and the floor filed the jams under different tiles");
    return Bench::ratioOf(
        [&] {
            if (!Testing::decodeJams(IO::asBytes(reply), CENTRE, ZOOM, styles))
                std::abort();
        },
        [&] { benchmark::DoNotOptimize(parseAndFile(reply).size()); });
}

} // namespace

int main()
{
    Bench::report("jams", ratioFor(20'000), TARGET);
    Bench::report("jams-tenfold", ratioFor(200'000), TARGET);
}
