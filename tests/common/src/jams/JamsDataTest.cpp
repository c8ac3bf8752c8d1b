/*
 * Builds jams replies as messages, serialises and decodes them at zoom 16, then judges the result
 * from outside: by the tiles it lists and by the strokes a recording context receives. The usual
 * path is withTrack or addTrack, decode, then tilesOf or strokesOf, with bluesOf reducing strokes
 * to one number that tells styles apart. The overlay tests put decoded jams behind a zoom, check
 * the stamps, and draw from a second thread. The last tests feed XML straight to the style table,
 * whose zooms and fallbacks the drawing depends on.
 */
#include "common/src/io/Gzip.h"
#include "common/src/jams/JamsOverlay.h"
#include "tests/support/jams/JamsFixtures.h"

#include <gmock/gmock.h>

#include <atomic>
#include <climits>
#include <map>
#include <random>
#include <thread>
#include <tuple>

namespace {

using namespace Testing;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

/// A tile of this zoom is 16384 units, or 128 to a pixel.
constexpr int ZOOM = 16;
// Dividing a coordinate by this gives its tile: INT_MAX lies in tile 131071, at 16383 within it.
constexpr int SIDE = 16384;

// Serialising partially lets a message with missing required fields reach the decoder, which the
// rejection test needs. Expected coordinates are those given to addTrack, whatever the centre:
// tests passing {7, 9} or {500, 700} do not shift their results.
vboost::shared_ptr<JamsData> decode(const JamsMessage& message, const Vertex2i& centre = {},
                                    const vboost::shared_ptr<const JamsStyleTable>& styles = jamsStyles())
{
    return decodeJams(IO::asBytes(message.SerializePartialAsString()), centre, ZOOM, styles);
}

JamsMessage withTrack(int level, const std::vector<Vertex2i>& points)
{
    JamsMessage message = emptyJams();
    addTrack(message, level, points);
    return message;
}

std::vector<Vertex2i> tilesOf(const JamsData& jams)
{
    std::vector<Vertex2i> tiles;
    jams.getAllTilesWithTracks(tiles);
    return tiles;
}

/// Drawn one pixel to a world unit.
std::vector<RecordingContext::Stroke> strokesOf(const JamsData& jams, const Vertex2i& tile = {}, bool night = false)
{
    RecordingContext context;
    const bool drew = jams.drawTile(tile, {0, 0}, {SIDE, SIDE}, context, night);
    // Checked on every call, so each drawing test also proves that drawTile's result agrees with
    // whether it drew.
    EXPECT_EQ(drew, !context.strokes.empty());
    return context.strokes;
}

// Blue identifies the style in these tests: a line shows its level (1, 2 or 3), an arrow shows 30,
// and level 1 at night shows 101.
std::vector<int> bluesOf(const std::vector<RecordingContext::Stroke>& strokes)
{
    std::vector<int> blues;
    for (const auto& stroke : strokes)
        blues.push_back(stroke.color.b);
    return blues;
}

TEST(Jams, AReplyKeepsItsPeriodsInformersAndMeasuredTracks)
{
    // A track without points is dropped, so only the one added next is counted below.
    JamsMessage message = withTrack(1, {});
    addTrack(message, 1, {{0, 0}, {3, 4}, {3, 4}, {3, 10}});
    // Codes 1, 2 and 3 map to colours 4, 3 and 2; both 0 and the unknown 7 fall back to 1.
    for (const int code : {1, 2, 3, 0, 7})
        addInformer(message, {-1, 5}, 9, code);
    const auto jams = decode(message);
    ASSERT_NE(jams, nullptr);

    EXPECT_EQ(jams->getPeriods().expiration, 60s);
    EXPECT_EQ(jams->getPeriods().informerLifetime, 120s);
    EXPECT_EQ(jams->getPeriods().displayLifetime, 300s);
    std::vector<int> colours;
    for (const Jams::Informer& informer : jams->getInformers())
        colours.push_back(static_cast<int>(informer.color));
    EXPECT_THAT(colours, ElementsAre(4, 3, 2, 1, 1));
    EXPECT_EQ(jams->getInformers()[0].position, Vertex2i(-1, 5));

    ASSERT_EQ(jams->getTracks().size(), 1U);
    const Jams::Track& track = jams->getTracks()[0];
    // One entry per point after the first. The 3-4-5 segment gives 5, the repeated point adds
    // nothing, and the last 6 units make 11.
    EXPECT_THAT(track.cumulativeLengths, ElementsAre(5, 5, 11));
    std::vector<Vertex2i> part;
    // Distance 2 of 5 falls at (1.2, 1.6), which is truncated to (1, 1). Distance 8 is 3 units
    // past (3, 4), hence (3, 7). Both copies of the repeated point lie inside the range and are
    // kept.
    Jams::getPointsOnTrack(track, 2, 8, part);
    EXPECT_THAT(part, ElementsAre(Vertex2i(1, 1), Vertex2i(3, 4), Vertex2i(3, 4), Vertex2i(3, 7)));
    // A range that starts exactly on the repeated point yields it once.
    Jams::getPointsOnTrack(track, 5, 11, part);
    EXPECT_THAT(part, ElementsAre(Vertex2i(3, 4), Vertex2i(3, 10)));
    // The track is 11 long, so an end of 12 is out of range. The output is also emptied, as it
    // still held two points from the call before.
    Jams::getPointsOnTrack(track, 5, 12, part);
    EXPECT_THAT(part, IsEmpty());
}

TEST(Jams, AReplyIsRejectedWhole)
{
    // Each damage is applied to a fresh message whose first track is otherwise valid; one bad part
    // must cost the whole reply, not just a track.
    const std::function<void(JamsMessage&)> damages[] = {
        [](JamsMessage& message) { message.set_magic("JAM"); },
        [](JamsMessage& message) { message.mutable_meta()->clear_opaque_5(); },
        [](JamsMessage& message) { message.mutable_tracks(0)->mutable_points(1)->clear_y(); },
        [](JamsMessage& message) {
            // The length, 2147483646, still fits an int, but this single segment crosses 131072
            // tiles.
            addTrack(message, 1, {{0, 0}, {INT_MAX - 1, 0}});
        },
        [](JamsMessage& message) {
            // Three runs of 2^29 units make 1610612736, which fits an int, so this is not the
            // overflow that merely drops a track. With a dash of 1 pixel and no space, arrows
            // would repeat every 128 units, over twelve million times.
            addTrack(message, 3, {{0, 0}, {1 << 29, 0}, {0, 0}, {1 << 29, 0}});
        },
    };
    for (const auto& damage : damages) {
        JamsMessage message = withTrack(1, {{0, 0}, {5, 5}});
        damage(message);
        EXPECT_EQ(decode(message, {}, jamsStyles("1", "0")), nullptr) << "damage " << &damage - damages;
    }
    EXPECT_EQ(decode(emptyJams(), {}, nullptr), nullptr) << "the styles have not loaded";
}

TEST(Jams, TracksThatOverflowOrHaveNoStyleAreLeftOut)
{
    // The difference between these two points does not fit an int on either axis.
    JamsMessage message = withTrack(1, {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}});
    // Each segment fits, but their sum, 3 * 2^30, exceeds INT_MAX.
    addTrack(message, 1, {{0, 0}, {1 << 30, 0}, {0, 0}, {1 << 30, 0}});
    // Only 5 units long, so its place at the lowest x rules it out, not its length.
    addTrack(message, 1, {{INT_MIN, 0}, {INT_MIN + 5, 0}});
    addTrack(message, 77, {{0, 0}, {5, 5}});
    // Level 3 has a style, but a single point makes no segment to draw.
    addTrack(message, 3, {{5, 5}});
    // The one survivor. It touches the highest coordinate, so its tile is the last one and its end
    // is at 16383 within it.
    addTrack(message, 3, {{INT_MAX - 5000, INT_MAX}, {INT_MAX, INT_MAX}});
    const auto jams = decode(message, {1 << 30, 1 << 30});
    ASSERT_NE(jams, nullptr);
    const Vertex2i lastTile(INT_MAX / SIDE, INT_MAX / SIDE);
    EXPECT_THAT(tilesOf(*jams), ElementsAre(lastTile));
    EXPECT_EQ(strokesOf(*jams, lastTile)[0].points.back(), Vertex2f(SIDE - 1, SIDE - 1));
}

TEST(JamsData, ALineIsInEveryTileThatItsWidthTouches)
{
    // The line is 8 pixels wide, so half of it is 4 pixels of 128 units.
    const int halfWidth = 4 * 128;
    const auto tilesAt = [](int y) {
        return tilesOf(*decode(withTrack(1, {{1000, y}, {2 * SIDE + 1000, y}}), {7, 9}));
    };
    // At y = 15871 the lower edge reaches 16383, the last unit of row 0. One unit further it
    // reaches 16384 and row 1 joins, doubling three tiles to six. At y = 16895 the upper edge is
    // still at 16383, so row 0 stays.
    EXPECT_THAT(tilesAt(SIDE - halfWidth - 1), UnorderedElementsAre(Vertex2i(0, 0), Vertex2i(1, 0), Vertex2i(2, 0)));
    EXPECT_EQ(tilesAt(SIDE - halfWidth).size(), 6U);
    EXPECT_EQ(tilesAt(SIDE + halfWidth - 1).size(), 6U);
}

// Lets tiles be map keys: equal columns fall through to the row, so two tiles share an entry only
// if both coordinates agree.
struct ByColumnThenRow {
    bool operator()(const Vertex2i& a, const Vertex2i& b) const { return std::tie(a.x, a.y) < std::tie(b.x, b.y); }
};

/// The segments of each tile, as getTilesOnLine gives them for the line and for its two edges 512 units to either side.
std::map<Vertex2i, std::vector<uint32_t>, ByColumnThenRow> segmentsByTileOf(const std::vector<Vertex2i>& points)
{
    // Works out the expected answer without the decoder. A segment is named by the index of its
    // end point, so numbering starts at 1.
    constexpr float HALF_WIDTH = 512;
    std::map<Vertex2i, std::vector<uint32_t>, ByColumnThenRow> segments;
    for (uint32_t end = 1; end < points.size(); ++end) {
        const Vertex2i& from = points[end - 1];
        const Vertex2i& to = points[end];
        const Vertex2f along = Math::normalized(Math::toFloat(to - from));
        // The direction turned by a right angle: a segment running along +x has direction (1, 0)
        // and side (0, 512).
        const Vertex2i side(static_cast<int>(-along.y * HALF_WIDTH), static_cast<int>(along.x * HALF_WIDTH));
        std::vector<Vertex2i> tiles;
        // The three lines share one list, and the loop below records the segment once per entry.
        // This relies on getTilesOnLine not listing a tile again; a duplicate would look like the
        // start of a new stretch.
        for (const Vertex2i& offset : {Vertex2i(), side, -side})
            Positionable::getTilesOnLine(ZOOM, from + offset, to + offset, tiles);
        for (const Vertex2i& tile : tiles)
            segments[tile].push_back(end);
    }
    return segments;
}

TEST(JamsData, AWindingTrackDrawsEachOfItsStretchesInEveryTileThatItsWidthTouches)
{
    // Round a corner of four tiles, now and then leaping over several of them.
    std::mt19937 random(7);
    // The seed is fixed, so repeated runs with the same standard library walk the same track.
    std::uniform_int_distribution<int> step(-900, 900);
    std::vector<Vertex2i> points{{3 * SIDE, 3 * SIDE}};
    for (int point = 0; point < 400; ++point) {
        // Every 37th point multiplies its step by 49152 / 900 = 54, for a leap of up to 48600
        // units, almost three tiles.
        const int reach = point % 37 == 36 ? 3 * SIDE / 900 : 1;
        // Pulls the track back by an eighth of its distance from the corner; without this it would
        // wander off and cross the corner less often.
        const Vertex2i pull = (Vertex2i(3 * SIDE, 3 * SIDE) - points.back()) / 8;
        points.push_back(points.back() + pull + Vertex2i(step(random), step(random)) * reach);
    }
    const auto jams = decode(withTrack(1, points));
    ASSERT_NE(jams, nullptr);

    const auto expected = segmentsByTileOf(points);
    std::vector<Vertex2i> expectedTiles;
    for (const auto& [tile, segments] : expected) {
        expectedTiles.push_back(tile);
        std::vector<std::vector<Vertex2f>> stretches;
        for (size_t run = 0; run < segments.size(); ++run) {
            // Consecutive segments join into one stroke. For segments 3, 4 and 9 the first stretch
            // has points 2, 3 and 4, and the gap starts a second one with points 8 and 9.
            if (run == 0 || segments[run - 1] + 1 != segments[run])
                stretches.emplace_back(1, Math::toFloat(points[segments[run] - 1] - tile * SIDE));
            stretches.back().push_back(Math::toFloat(points[segments[run]] - tile * SIDE));
        }
        std::vector<std::vector<Vertex2f>> drawn;
        for (const auto& stroke : strokesOf(*jams, tile))
            drawn.push_back(stroke.points);
        EXPECT_EQ(drawn, stretches) << "tile " << tile.x << ", " << tile.y;
    }
    // The loop above visits expected tiles only, so this is what catches a surplus tile.
    EXPECT_THAT(tilesOf(*jams), UnorderedElementsAreArray(expectedTiles));
}

TEST(JamsData, ATileDrawsOnlyTheStretchesThatTouchItInItsOwnPixels)
{
    // 8000 units into the second column. The two segments running down at this x miss column 0
    // even with their width, so that tile sees the track in two pieces.
    const int far = SIDE + 8000;
    const auto jams = decode(
        withTrack(1, {{1000, 1000}, {2000, 1000}, {far, 1000}, {far, 5000}, {far, 9000}, {2000, 9000}}), {500, 700});
    const auto left = strokesOf(*jams, {0, 0});
    ASSERT_EQ(left.size(), 2U);
    EXPECT_THAT(left[0].points, ElementsAre(Vertex2f(1000, 1000), Vertex2f(2000, 1000), Vertex2f(far, 1000)));
    EXPECT_THAT(left[1].points, ElementsAre(Vertex2f(far, 9000), Vertex2f(2000, 9000)));
    // The width is in pixels and does not grow with the tile, although this one is drawn at 16384
    // pixels a side.
    EXPECT_EQ(left[0].width, 8);

    const auto right = strokesOf(*jams, {1, 0});
    ASSERT_EQ(right.size(), 1U);
    // Four of the five segments touch this tile, giving five points. The first and last lie
    // outside its left border: strokes keep whole segments rather than being clipped.
    EXPECT_EQ(right[0].points.size(), 5U);
    EXPECT_EQ(right[0].points[1], Vertex2f(8000, 1000));
    EXPECT_THAT(strokesOf(*jams, {0, 1}), IsEmpty());
}

TEST(JamsData, ArrowsAreSpreadEvenlyAndPointAlongTheTrack)
{
    // A shaft takes 2560 units and a gap 1280, so two arrows fit in 10000 units. What remains is
    // shared by the ends: 1800 + 2560 + 1280 + 2560 + 1800 = 10000. Each shaft is followed by its
    // own head.
    const auto strokes = strokesOf(*decode(withTrack(3, {{1000, 5000}, {4000, 5000}, {11000, 5000}})));
    ASSERT_THAT(bluesOf(strokes), ElementsAre(3, 30, 30, 30, 30));
    // The shaft follows the track, so it keeps the bend point at 4000 that falls inside it.
    EXPECT_THAT(strokes[1].points, ElementsAre(Vertex2f(2800, 5000), Vertex2f(4000, 5000), Vertex2f(5360, 5000)));
    // The head goes back 768 units from the tip and 512 to either side.
    EXPECT_THAT(strokes[2].points, ElementsAre(Vertex2f(4592, 4488), Vertex2f(5360, 5000), Vertex2f(4592, 5512)));
    EXPECT_THAT(strokes[3].points, ElementsAre(Vertex2f(6640, 5000), Vertex2f(9200, 5000)));
    EXPECT_EQ(strokes[1].width, 2);
}

TEST(JamsData, AnArrowHeadStopsAtTheLastCoordinate)
{
    const auto jams = decode(withTrack(3, {{1000, INT_MAX}, {11000, INT_MAX}}));
    ASSERT_NE(jams, nullptr);
    const auto strokes = strokesOf(*jams, {0, INT_MAX / SIDE});
    // Stroke 2 is the first head. Its far corner would lie 512 units beyond INT_MAX, so it is held
    // at INT_MAX, which is 16383 in this tile.
    EXPECT_EQ(strokes.at(2).points.back().y, SIDE - 1);
}

TEST(JamsData, WithoutRoomOrAPeriodThereIsOneShaftAndNoHead)
{
    // In turn: a dash of 25600 units, longer than the 10000-unit track; no period at all; a period
    // below one pixel; and two finite floats whose sum overflows a float.
    const std::pair<const char*, const char*> patterns[] = {
        {"200", "10"}, {"0", "0"}, {"0.5", "0.1"}, {"3e38", "3e38"}};
    for (const auto& [dash, space] : patterns) {
        const auto strokes =
            strokesOf(*decode(withTrack(3, {{1000, 5000}, {11000, 5000}}), {}, jamsStyles(dash, space)));
        ASSERT_THAT(bluesOf(strokes), ElementsAre(3, 30)) << dash;
        // The shaft runs the whole length of the line.
        EXPECT_EQ(strokes[1].points, strokes[0].points);
    }
}

TEST(JamsData, LinesGoByZOrderThenByDescendingOrderWithEachGroupsArrowsOnTop)
{
    JamsMessage message = emptyJams();
    // Level 1 comes first in spite of order -9, as the level's zorder outranks the order. Within
    // level 3, both tracks of order 5 draw their lines, then their arrows, before order -1 starts.
    // At 100 units each track is too short for a head, so it adds a single 30.
    const std::pair<int, int> levelsAndOrders[] = {{3, -1}, {3, 5}, {2, 0}, {3, 5}, {1, -9}};
    for (const auto& [level, order] : levelsAndOrders)
        addTrack(message, level, {{5000, 5000}, {5100, 5000}}, order);
    const auto jams = decode(message);
    EXPECT_THAT(bluesOf(strokesOf(*jams)), ElementsAre(1, 2, 3, 3, 30, 30, 3, 30));
    // Level 1 alone has a night style here; the others fall back to the day one.
    EXPECT_THAT(bluesOf(strokesOf(*jams, {}, /*night=*/true)), ElementsAre(101, 2, 3, 3, 30, 30, 3, 30));
}

TEST(JamsOverlay, StampsChangeWithTheJamsOfAZoomAndOnlyWhereTheyLie)
{
    bool night = true;
    Overlay::JamsOverlay overlay([&night] { return night; });
    const JamsMessage message = withTrack(1, {{5000, 5000}, {6000, 5000}});
    const auto jams = decode(message);
    overlay.setJams(jams, ZOOM);
    const int64_t stamp = overlay.getTileLastUpdate(0, 0, ZOOM);
    // A stamp of -1 means that no jams lie on the tile.
    EXPECT_NE(stamp, -1);
    EXPECT_EQ(overlay.getTileLastUpdate(1, 0, ZOOM), -1);
    EXPECT_EQ(overlay.getTileLastUpdate(0, 0, ZOOM - 1), -1);
    // Setting the same object again keeps the stamp, so tiles are not redrawn for nothing. An
    // equal reply decoded anew counts as a change.
    overlay.setJams(jams, ZOOM);
    EXPECT_EQ(overlay.getTileLastUpdate(0, 0, ZOOM), stamp);
    overlay.setJams(decode(message), ZOOM);
    EXPECT_NE(overlay.getTileLastUpdate(0, 0, ZOOM), stamp);

    RecordingContext context;
    overlay.update(0);
    EXPECT_TRUE(overlay.drawTile(0, 0, ZOOM, {0, 0}, {128, 128}, context));
    EXPECT_THAT(bluesOf(context.strokes), ElementsAre(101));

    // Clears the zoom used so far, then tries both zooms just outside the range 0 to 23. The
    // lookup takes an unsigned zoom, where -1 would come back as UINT_MAX.
    overlay.setJams({}, ZOOM);
    overlay.setJams(jams, -1);
    overlay.setJams(jams, 24);
    for (const unsigned zoom : {unsigned{ZOOM}, 24U, UINT_MAX}) {
        EXPECT_EQ(overlay.getTileLastUpdate(0, 0, zoom), -1);
        EXPECT_FALSE(overlay.drawTile(0, 0, zoom, {0, 0}, {128, 128}, context));
    }
}

TEST(JamsOverlay, TheWorkerDrawsWholeJamsWhileTheMainThreadReplacesThem)
{
    // A plain bool, written by this thread while the worker draws. That holds only if the callback
    // runs on this thread, in update, and not inside drawTile.
    bool night = false;
    Overlay::JamsOverlay overlay([&night] { return night; });
    const vboost::shared_ptr<JamsData> replies[] = {decode(withTrack(1, {{5000, 5000}, {6000, 5000}})),
                                                    decode(withTrack(2, {{5000, 5000}, {6000, 5000}})), nullptr};
    std::atomic<bool> done = false;
    std::jthread drawing([&] {
        RecordingContext context;
        while (!done) {
            context.strokes.clear();
            const bool drew = overlay.drawTile(0, 0, ZOOM, {0, 0}, {128, 128}, context);
            EXPECT_EQ(drew, !context.strokes.empty());
            // Each reply is a single line without arrows, so a second stroke would mean that two
            // replies were mixed in one drawing.
            EXPECT_LE(context.strokes.size(), 1U);
            (void)overlay.getTileLastUpdate(0, 0, ZOOM);
        }
    });
    for (int change = 0; change < 3'000; ++change) {
        // Replies repeat every three changes and night every two, so all six pairs come up.
        overlay.setJams(replies[change % 3], ZOOM);
        night = change % 2 != 0;
        overlay.update(0);
    }
    // The thread's destructor joins at the end of the scope, and the loop watches only this flag;
    // without it the join would wait for ever.
    done = true;
}

TEST(JamsStyleTable, ZoomsAreMirroredTheLastDefinitionWinsAndIncompleteElementsAreLeftOut)
{
    // A file zoom z becomes 23 - z: 10 to 15 turns into 8 to 13, and the later entry for 14
    // replaces zoom 9. The two entries without a usable width are skipped; having no range, they
    // would otherwise reach down to zoom 0. Compressed input is accepted here and plain XML in the
    // next test.
    const auto table = JamsStyleTable::parse(IO::Zip::gzip(IO::asBytes(R"(<tjam_styles>
        <style id="3" zorder="2">
          <zoom from="10" to="15"><line_color>FF102030</line_color><line_width>1.5</line_width></zoom>
          <zoom from="14" to="14"><line_color>0x102030</line_color><line_width>4</line_width>
            <arrows><color>FFFFFFFF</color><dash>1</dash></arrows></zoom>
          <zoom><line_color>FF000000</line_color></zoom>
          <zoom><line_color>FF000000</line_color><line_width>nan</line_width></zoom>
        </style>
        <style id="103"><zoom from="15" to="15"><line_color>123456789A</line_color><line_width>9</line_width></zoom></style>
        <style id="4"><zoom from="-2147483648" to="2147483647"><line_color>1</line_color><line_width>1</line_width></zoom></style>
        <style id="5"><zoom><line_color>1</line_color><line_width>1</line_width></zoom></style>
        </tjam_styles>)")));
    ASSERT_NE(table, nullptr);
    for (int zoom = -1; zoom <= 24; ++zoom) {
        EXPECT_EQ(table->getStyle(zoom, 3) != nullptr, zoom >= 8 && zoom <= 13) << zoom;
        // The extreme range is cut to 0 to 23 without overflowing in the subtraction.
        EXPECT_EQ(table->getStyle(zoom, 4) != nullptr, zoom >= 0 && zoom <= 23) << zoom;
        EXPECT_EQ(table->getStyle(zoom, 5) != nullptr, zoom >= 0 && zoom <= 17) << zoom;
    }
    EXPECT_EQ(table->getStyle(8, 3)->zorder, 2);
    EXPECT_EQ(table->getStyle(8, 3)->lineColor, (Math::Color{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_EQ(table->getStyle(8, 3)->lineWidth, 1.5F);
    // Six digits leave the top byte, alpha, at 0. The arrows of this entry lack some elements, so
    // they are dropped while the line stays.
    EXPECT_EQ(table->getStyle(9, 3)->lineColor, (Math::Color{0x10, 0x20, 0x30, 0}));
    EXPECT_FALSE(table->getStyle(9, 3)->arrows);
    // Style 103 is the night form of 3. Its ten-digit colour exceeds 32 bits and comes out white.
    EXPECT_EQ(table->getStyleNightMode(8, 3)->lineColor, Math::Color::white);
    EXPECT_EQ(table->getStyleNightMode(9, 3), table->getStyle(9, 3));
    // No night id can be formed from INT_MAX without overflow, so the answer must be null.
    EXPECT_EQ(table->getStyleNightMode(9, INT_MAX), nullptr);

    for (const char* body : {"", "<html/>", "<tjam_styles><style"})
        EXPECT_EQ(JamsStyleTable::parse(IO::asBytes(body)), nullptr) << body;
}

TEST(JamsStyleTable, ANumberWithoutDigitsReadsAsZeroAndKeepsItsStyleAndArrows)
{
    // An element that is present but holds no digits reads as 0, unlike a missing or nan width,
    // which drops the style in the test above.
    for (const std::string text : {"", " ", "wide", "-", ".", "+e"}) {
        SCOPED_TRACE('"' + text + '"');
        const auto element = [&](const std::string& name) { return '<' + name + '>' + text + "</" + name + '>'; };
        const std::string document = "<tjam_styles><style id='3'><zoom from='10' to='15'>"
                                     "<line_color>FF102030</line_color>" +
                                     element("line_width") + "<arrows><color>FFFFFFFF</color>" + element("dash") +
                                     "<space>2</space>" + element("thickness") +
                                     "<arrow_height>4</arrow_height><arrow_length>5</arrow_length>"
                                     "</arrows></zoom></style></tjam_styles>";
        const auto table = JamsStyleTable::parse(IO::asBytes(document));
        ASSERT_NE(table, nullptr);
        const JamsStyle* style = table->getStyle(8, 3);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->lineWidth, 0);
        ASSERT_TRUE(style->arrows);
        EXPECT_EQ(style->arrows->dash, 0);
        EXPECT_EQ(style->arrows->thickness, 0);
        EXPECT_EQ(style->arrows->space, 2);
        EXPECT_EQ(style->arrows->length, 5);
    }
}

} // namespace
