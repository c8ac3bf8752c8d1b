// Decoding jams and cutting them into tiles, against parsing the same reply, keeping the points of the lines and
// arrows, filing each segment under the tiles that its line's width touches and each arrow where its line is, and
// sorting each tile's runs into drawing order.

#include "bench/Ratio.h"
#include "common/src/map/overlay/SurfaceOverlay.h"
#include "common/src/math/Math.h"
#include "common/src/view/Positionable.h"
#include "tests/support/RecordingContext.h"
#include "tests/support/jams/JamsFixtures.h"

#include <algorithm>
#include <random>
#include <span>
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

/// The points that drawing an arrow uses: its body along the track, then its head, side, tip and side.
struct Arrows {
    static constexpr size_t HEAD_POINTS = 3;

    std::vector<Vertex2i> points;
    /// Where each arrow's points end in `points`, and the next one's begin.
    std::vector<uint32_t> ends;
};

Vertex2i toInt(const Vertex2f& point)
{
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

/// The tiles under an arrow's body and head, which is most often the one tile of all its points.
void findTilesOfArrow(std::span<const Vertex2i> arrow, std::vector<Vertex2i>& found)
{
    found.clear();
    const Vertex2i tile = tileOf(arrow.front());
    if (std::all_of(arrow.begin() + 1, arrow.end(), [&](const Vertex2i& point) { return tileOf(point) == tile; })) {
        found.push_back(tile);
        return;
    }
    // The body and the head are two polylines, with nothing drawn between them.
    const size_t head = arrow.size() - Arrows::HEAD_POINTS;
    for (size_t end = 1; end < arrow.size(); ++end) {
        if (end != head)
            addTilesOn(arrow[end - 1], arrow[end], found);
    }
}

/// A place on a track's line that only moves forward, found by the distance along it.
class Cursor {
public:
    Cursor(std::span<const Vertex2i> points, const std::vector<float>& ends) : points_(points), ends_(ends) {}

    /// False past the track's end.
    bool advanceTo(float distance)
    {
        distance_ = distance;
        while (segment_ < ends_.size() && ends_[segment_] < distance - TOLERANCE)
            ++segment_;
        return segment_ < ends_.size();
    }

    [[nodiscard]] size_t segment() const { return segment_; }
    [[nodiscard]] bool isAtSegmentEnd() const { return std::abs(ends_[segment_] - distance_) < TOLERANCE; }

    [[nodiscard]] Vertex2i point() const
    {
        if (isAtSegmentEnd())
            return points_[segment_ + 1];
        const float start = segment_ == 0 ? 0 : ends_[segment_ - 1];
        // Near the middle, where floats still resolve each unit.
        const Vertex2f weighted = Math::toFloat(points_[segment_ + 1] - CENTRE) * (distance_ - start) +
                                  Math::toFloat(points_[segment_] - CENTRE) * (ends_[segment_] - distance_);
        return CENTRE + toInt(weighted / (ends_[segment_] - start));
    }

private:
    static constexpr float TOLERANCE = 1e-5F;

    std::span<const Vertex2i> points_;
    const std::vector<float>& ends_;
    size_t segment_ = 0;
    float distance_ = 0;
};

/// Each arrow is kept for drawing, and filed by the tiles under its body and its head. Its head points back along
/// the line from the tip, toward the place on the track half a head's length before it.
void fileArrows(Tiles& tiles, Arrows& arrows, std::span<const Vertex2i> points, uint32_t track,
                std::vector<Vertex2i>& found)
{
    // Arrows are placed by the whole units that the track's segments measure.
    std::vector<float> ends;
    int64_t length = 0;
    for (size_t end = 1; end < points.size(); ++end) {
        const int64_t dx = int64_t{points[end].x} - points[end - 1].x;
        const int64_t dy = int64_t{points[end].y} - points[end - 1].y;
        length += Math::sqrt(dx * dx + dy * dy);
        ends.push_back(static_cast<float>(length));
    }
    const float room = static_cast<float>(length) + ARROW_PERIOD - ARROW_DASH;
    const int count = static_cast<int>(room / ARROW_PERIOD);
    Cursor start(points, ends);
    Cursor tip(points, ends);
    Cursor base(points, ends);
    for (int i = 0; i < count; ++i) {
        const float from = (room - static_cast<float>(count) * ARROW_PERIOD) / 2 + static_cast<float>(i) * ARROW_PERIOD;
        if (!start.advanceTo(from) || !tip.advanceTo(from + ARROW_DASH) ||
            !base.advanceTo(from + ARROW_DASH - HEAD_LENGTH / 2))
            break;
        const auto arrow = static_cast<uint32_t>(arrows.ends.size());
        const size_t begin = arrows.points.size();
        arrows.points.push_back(start.point());
        const size_t inner = start.segment() + (start.isAtSegmentEnd() ? 2 : 1);
        arrows.points.insert(arrows.points.end(), points.begin() + static_cast<ptrdiff_t>(inner),
                             points.begin() + static_cast<ptrdiff_t>(std::max(inner, tip.segment() + 1)));
        const Vertex2i end = tip.point();
        const Vertex2f back = Math::normalized(Math::toFloat(base.point() - end));
        const auto side = [&](float offset) {
            return end + toInt({HEAD_LENGTH * back.x - offset * back.y, HEAD_LENGTH * back.y + offset * back.x});
        };
        for (const Vertex2i& point : {end, side(HEAD_HEIGHT), end, side(-HEAD_HEIGHT)})
            arrows.points.push_back(point);
        arrows.ends.push_back(static_cast<uint32_t>(arrows.points.size()));

        findTilesOfArrow(std::span(arrows.points).subspan(begin), found);
        for (const Vertex2i& tile : found)
            fileArrow(tiles, tile, track, arrow);
    }
}

constexpr int TRACK_BITS = 32;

/// Ascending z-order, which is the fixture's level, then descending order, in one number.
uint64_t rankOf(const proto::jams::v2::JamsTrack& track)
{
    return uint64_t{track.level()} << TRACK_BITS | (UINT32_MAX - track.order());
}

/// By the tracks' ranks; among equals all the lines, and the arrows over them. The few distinct ranks are numbered
/// first, so that comparing two runs costs two comparisons.
void sortIntoDrawingOrder(Tiles& tiles, const std::vector<uint64_t>& ranks)
{
    std::vector<uint64_t> distinct = ranks;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<uint64_t> groups;
    groups.reserve(ranks.size());
    for (const uint64_t rank : ranks)
        groups.push_back(
            static_cast<uint64_t>(std::lower_bound(distinct.begin(), distinct.end(), rank) - distinct.begin()));
    const auto key = [&groups](const Segments& run) {
        return std::pair(groups[run.track] << (TRACK_BITS + 1) | uint64_t{run.isArrows} << TRACK_BITS | run.track,
                         run.first);
    };
    for (auto& [tile, runs] : tiles) {
        if (runs.size() > 1)
            std::sort(runs.begin(), runs.end(),
                      [&key](const Segments& a, const Segments& b) { return key(a) < key(b); });
    }
}

/// What drawing the tiles needs: each tile's runs, the tracks' points that the runs of lines index, and the arrows.
struct Filed {
    Tiles tiles;
    std::vector<Vertex2i> trackPoints;
    /// Where each track's points begin in `trackPoints`.
    std::vector<uint32_t> trackBegins;
    Arrows arrows;
};

/// The floor: the parse, each segment filed under the tiles that its line's width touches, the arrows of the tracks
/// that have them kept and filed where the line is, and each tile's runs sorted into drawing order; with no styles
/// and no track lengths beyond those that place the arrows.
Filed parseAndFile(const std::string& reply)
{
    // The tracks are read one at a time into one message, as the engine reads them, so that the points of the whole
    // reply are not each made a message of their own.
    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<proto::jams::v2::Outline>(&arena);
    auto* wire = google::protobuf::Arena::CreateMessage<proto::jams::v2::JamsTrack>(&arena);
    if (!message->ParseFromString(reply))
        std::abort();
    Filed filed;
    std::vector<uint64_t> ranks;
    std::vector<Vertex2i> found;
    for (uint32_t track = 0; track < static_cast<uint32_t>(message->tracks_size()); ++track) {
        if (!wire->ParseFromString(message->tracks(static_cast<int>(track))))
            std::abort();
        ranks.push_back(rankOf(*wire));
        filed.trackBegins.push_back(static_cast<uint32_t>(filed.trackPoints.size()));
        for (const auto& point : wire->points())
            filed.trackPoints.emplace_back(point.x(), point.y());
        const auto points = std::span(filed.trackPoints).subspan(filed.trackBegins.back());
        for (uint32_t end = 1; end < points.size(); ++end) {
            findTilesBeside(points[end - 1], points[end], found);
            for (const Vertex2i& tile : found)
                fileSegment(filed.tiles, tile, track, end - 1);
        }
        if (wire->level() == LEVEL_WITH_ARROWS)
            fileArrows(filed.tiles, filed.arrows, points, track, found);
    }
    sortIntoDrawingOrder(filed.tiles, ranks);
    return filed;
}

std::vector<Vertex2i> sorted(std::vector<Vertex2i> tiles)
{
    std::sort(tiles.begin(), tiles.end(),
              [](const Vertex2i& a, const Vertex2i& b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); });
    return tiles;
}

/// What a tile's drawing issues, polyline after polyline: the blue, which for the fixture's lines is the level and for
/// its arrows 30, and the points in the tile's pixels. That holds the tile's run order and its arrows.
constexpr uint8_t ARROW_BLUE = 30;
constexpr float TILE_PIXELS = 128;

using Strokes = std::vector<std::pair<uint8_t, std::vector<Vertex2f>>>;

Strokes strokesOf(const JamsData& jams, const Vertex2i& tile)
{
    Testing::RecordingContext context;
    jams.drawTile(tile, {0, 0}, {TILE_PIXELS, TILE_PIXELS}, context, false);
    Strokes strokes;
    for (auto& stroke : context.strokes)
        strokes.emplace_back(stroke.color.b, std::move(stroke.points));
    return strokes;
}

Strokes strokesOf(const Filed& filed, const std::vector<uint32_t>& levels, const Vertex2i& tile)
{
    const float pixelsPerUnit = TILE_PIXELS / static_cast<float>(int64_t{1} << SHIFT);
    const auto stroke = [&](uint8_t blue, std::span<const Vertex2i> points) {
        std::vector<Vertex2f> pixels;
        for (const Vertex2i& point : points) {
            pixels.emplace_back(static_cast<float>(point.x - (int64_t{tile.x} << SHIFT)) * pixelsPerUnit,
                                static_cast<float>(point.y - (int64_t{tile.y} << SHIFT)) * pixelsPerUnit);
        }
        return std::pair(blue, pixels);
    };
    Strokes strokes;
    for (const Segments& run : filed.tiles.at(tile)) {
        if (!run.isArrows) {
            strokes.push_back(stroke(static_cast<uint8_t>(levels[run.track]),
                                     std::span(filed.trackPoints)
                                         .subspan(filed.trackBegins[run.track] + run.first, run.last - run.first + 2)));
        }
        for (uint32_t arrow = run.first; run.isArrows && arrow <= run.last; ++arrow) {
            const uint32_t begin = arrow == 0 ? 0 : filed.arrows.ends[arrow - 1];
            const uint32_t head = filed.arrows.ends[arrow] - Arrows::HEAD_POINTS;
            const auto points = std::span(filed.arrows.points);
            strokes.push_back(stroke(ARROW_BLUE, points.subspan(begin, head - begin)));
            strokes.push_back(stroke(ARROW_BLUE, points.subspan(head, Arrows::HEAD_POINTS)));
        }
    }
    return strokes;
}

std::vector<uint32_t> levelsOf(const std::string& reply)
{
    proto::jams::v2::Message message;
    if (!message.ParseFromString(reply))
        std::abort();
    std::vector<uint32_t> levels;
    for (const auto& track : message.tracks())
        levels.push_back(track.level());
    return levels;
}

/// The engine and the floor filed the jams under the same tiles, and draw each tile's lines and arrows in one order.
void checkAgainstEngine(const std::string& reply, const JamsData* decoded)
{
    std::vector<Vertex2i> tiles;
    if (decoded)
        decoded->getAllTilesWithTracks(tiles);
    const Filed filed = parseAndFile(reply);
    std::vector<Vertex2i> floorTiles;
    for (const auto& [tile, runs] : filed.tiles)
        floorTiles.push_back(tile);
    if (sorted(tiles) != sorted(floorTiles))
        throw std::runtime_error("the engine and the floor filed the jams under different tiles");
    const std::vector<uint32_t> levels = levelsOf(reply);
    for (const Vertex2i& tile : tiles) {
        if (strokesOf(*decoded, tile) != strokesOf(filed, levels, tile))
            throw std::runtime_error("the engine and the floor draw a tile's lines and arrows differently");
    }
}

double ratioFor(int segments)
{
    const std::string reply = replyOf(segments);
    const auto styles = Testing::jamsStyles();
    checkAgainstEngine(reply, Testing::decodeJams(IO::asBytes(reply), CENTRE, ZOOM, styles).get());
    return Bench::ratioOf(
        [&] {
            if (!Testing::decodeJams(IO::asBytes(reply), CENTRE, ZOOM, styles))
                std::abort();
        },
        [&] {
            const Filed filed = parseAndFile(reply);
            benchmark::DoNotOptimize(filed.tiles.size() + filed.arrows.points.size());
        });
}

} // namespace

int main()
{
    Bench::report("jams", ratioFor(20'000), TARGET);
    Bench::report("jams-tenfold", ratioFor(200'000), TARGET);
}
