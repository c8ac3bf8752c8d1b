/*
 * Feeds the three route readers, for protobuf replies, XML markup and the binary block, with good
 * and damaged input. The protobuf tests build their input in code from a set of sections, damage
 * it and encode it; the other two start from seed files. Good input is checked field by field.
 * Damaged protobuf or binary input has to give no route at all, whereas the markup reader clamps a
 * value that is too large and keeps the route. One more test covers the style cache that the
 * markup delegates share.
 */
#include "common/ext/orvik/routing/formats/ProtobufRouteConverter.h"
#include "common/ext/orvik/routing/formats/RouteBinaryParser.h"
#include "common/ext/orvik/routing/formats/RouteVMapsMLParser.h"
#include "common/ext/orvik/routing/formats/RouteVMapsMLParserDelegate.h"
#include "common/src/io/LittleEndian.h"
#include "tests/common/ext/orvik/routing/Seeds.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchMounts.h"
#include "tests/support/routing/RouteFixtures.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvik::Routing;
using testing::ElementsAre;
using Testing::RouteSections;

// The empty middle part makes a segment without points, so a converter that counted points wrongly
// across parts would give the third segment the wrong ones. 1 << 30 is half of the 2^31 units of
// the plane, so the third part starts on the equator, and the tests expect latitude 0 there.
RouteSections partsOfThreeNoneAndTwoPoints()
{
    RouteSections sections;
    sections.addPart({{0, 0}, {1000, 0}, {1 << 30, 1 << 30}});
    sections.addPart({});
    sections.addPart({{1 << 30, 1 << 30}, {5000, 0}});
    return sections;
}

Routes convert(const std::vector<proto::Message::Route>& routes)
{
    return ProtobufRouteConverter::parseProtobuf(IO::asBytes(Testing::replyOf(routes)), true);
}

TEST(ProtobufRoutes, JoinTheSectionsPartByPart)
{
    RouteSections sections = partsOfThreeNoneAndTwoPoints();
    sections.meta.set_blocked(true);
    sections.attributes.mutable_attr(2)->set_action(16);
    sections.attributes.mutable_attr(2)->set_exit(true);
    sections.attributes.mutable_attr(2)->set_exit_number(4);
    // The good section is copied to the end and the one in front is then given type 7. The
    // converter has to pass over the first and find its data in the second.
    proto::Message::Route encoded = sections.encode();
    *encoded.add_section() = encoded.section(0);
    encoded.mutable_section(0)->set_type(7);

    const Routes routes = convert({encoded});
    ASSERT_EQ(routes.size(), 1U);
    EXPECT_EQ(routes[0]->getJamsTime(), 160'000'000'000);
    EXPECT_TRUE(routes[0]->isBlocked());
    // The part without points still yields a segment, so the segments keep their indexes, but its
    // first point is null.
    EXPECT_FALSE(routes[0]->getSegmentList().at(1)->getFirstPoint());
    const RouteSegment& last = *routes[0]->getSegmentList().at(2);
    EXPECT_EQ(last.getActionCode(), 16U);
    EXPECT_TRUE(last.isExit());
    EXPECT_EQ(last.getExitNumber(), 4U);
    EXPECT_THAT(last.getLabel(), ElementsAre("label 2"));
    EXPECT_EQ(last.getFirstPoint()->zoom, 2);
    EXPECT_NEAR(last.getFirstPoint()->lat, 0, 1e-4);
}

TEST(ProtobufRoutes, OneBadRouteFailsTheWholeReply)
{
    // Each case damages one section of an otherwise good route and names a piece of the complaint
    // expected in the log. The lambdas capture nothing, which lets them be stored as plain
    // function pointers.
    const std::pair<void (*)(RouteSections&), const char*> cases[] = {
        {[](RouteSections& s) { s.meta.Clear(); }, "parseRoute()[meta section absent]"},
        {[](RouteSections& s) { s.geometry.mutable_part(0)->add_point(); }, "geometry section absent"},
        {[](RouteSections& s) { s.attributes.mutable_attr(0)->clear_action(); }, "baseAttr section absent"},
        {[](RouteSections& s) { s.attributes.Clear(); }, "!= baseAttr.attr_size()"},
        {[](RouteSections& s) { s.labels.Clear(); }, "!= labels.labels_size()"},
        {[](RouteSections& s) { s.attributes.mutable_attr(1)->set_action(0); }, "Unexpected action code: 0"},
        {[](RouteSections& s) { s.attributes.mutable_attr(1)->set_action(17); }, "action for segment number: 1"},
        {[](RouteSections& s) { s.visibility.mutable_zoom()->RemoveLast(); }, "Index: 3 not found"},
    };
    for (const auto& [damage, complaint] : cases) {
        const Testing::LogCapture log;
        // Built anew for each case, so that the damage of one does not carry over into the next.
        RouteSections bad = partsOfThreeNoneAndTwoPoints();
        damage(bad);
        // The good route goes first and the bad one second. The result is empty all the same, and
        // the log names index 1, so it was the second that failed the reply.
        EXPECT_TRUE(convert({partsOfThreeNoneAndTwoPoints().encode(), bad.encode()}).empty());
        EXPECT_THAT(log.text(), testing::HasSubstr(complaint));
        EXPECT_TRUE(log.contains("Could not parse route: 1"));
    }
}

TEST(MarkupRoutes, KeepWhatFitsAndSaturateWhatOverflows)
{
    const Routes routes = RouteVMapsMLParser::parse(seed("route-markup/journey.xml")).value();
    ASSERT_EQ(routes.size(), 1U);
    // The float nearest to 600'000'000'000. Floats of this size lie 65'536 apart, and 9'155'273 *
    // 65'536 = 599'999'971'328, so a reader that kept the duration in a double or an integer would
    // give another number here.
    EXPECT_EQ(routes[0]->getDuration(), 599'999'971'328);
    EXPECT_EQ(routes[0]->getInfo(), " 2 пересадки 350 м пешком");
    const Route::Segments& legs = routes[0]->getSegmentList();
    ASSERT_EQ(legs.size(), 3U);

    EXPECT_EQ(legs[0]->getStreet(), "A\nB «C» <BR/>&laquo");
    EXPECT_EQ(legs[0]->getSegmentDescription()->getTimeInNanoSeconds(), 1'500'000'000);
    EXPECT_EQ(legs[0]->getSegmentDescription()->getDistance(), 0U);
    EXPECT_EQ(*legs[0]->getFirstPoint(), PointWithZoom({52, 20}, 0));

    RouteSegmentDescription& underground = *legs[1]->getSegmentDescription();
    // A time too large for 64 bits stops at the maximum instead of wrapping to a negative one.
    EXPECT_EQ(underground.getTimeInNanoSeconds(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(underground.getDistance(), 0U);
    EXPECT_EQ(underground.getLineName(), "Wend");
    EXPECT_EQ(underground.getLineColor(), (Math::Color{0, 0, 255, 127}));
    EXPECT_THAT(underground.getStations(), ElementsAre("Quay"));

    const RouteSegmentDescription& bus = *legs[2]->getSegmentDescription();
    EXPECT_EQ(bus.getSegmentType(), RouteSegmentType::GROUND_TRANSPORT);
    EXPECT_EQ(bus.getTransports().size(), 2U);
    EXPECT_EQ(bus.getInternalTransports().size(), 1U);
}

TEST(MarkupRoutes, DelegatesShareTheirStyleCaches)
{
    const Testing::ScratchMounts mounts;
    const auto style = vboost::make_shared<Orvik::VMapsMLStyle>("ride", Orvik::VMapsMLStyle::Definition());
    // This delegate is a temporary and is gone after the statement. What the next one finds must
    // therefore live in a cache that outlasts the delegate that filled it.
    vboost::make_shared<RouteVMapsMLParserDelegate>()->saveToCache(style);

    const auto other = vboost::make_shared<RouteVMapsMLParserDelegate>();
    // The same pointer comes back, not an equal copy. With true the look-up stays in memory, as
    // the checks after the clearing show: there true finds nothing, while false still finds the
    // stored style.
    EXPECT_EQ(other->getCachedStyle("ride", true), style);
    other->clearMemCache();
    EXPECT_FALSE(other->getCachedStyle("ride", true));
    EXPECT_TRUE(other->getCachedStyle("ride", false));
}

TEST(RouteBlock, ReadsEachEncodingOfPoints)
{
    const auto route = RouteBinaryParser::parse(seed("route-block/three-encodings"));
    ASSERT_TRUE(route);
    EXPECT_EQ(route->getLength(), 1500);
    EXPECT_EQ(route->getDuration(), 100'000'000'000);
    EXPECT_EQ(route->getSegmentList().at(0)->getStreet(), "Alder");
    EXPECT_EQ(route->getSegmentList().at(0)->getActionCode(), 3U);
    EXPECT_THAT(route->getAllLLPoints(), ElementsAre(LatLon{52, 20}, LatLon{55.0015F, 36.9975F}, LatLon{}));
}

TEST(RouteBlock, ThatEndsEarlyOrPointsOutsideItselfGivesNoRoute)
{
    const IO::Bytes whole = seed("route-block/three-encodings");
    // Each proper beginning of the block, the empty one included, must be refused. The full length
    // is left out because it is the one that parses.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(RouteBinaryParser::parse(IO::ByteSpan(whole).first(length))) << "cut at " << length;
    // These offsets hold sizes inside the block. Writing -1 sets all four bytes to 0xFF, so the
    // value is negative when read as signed and the largest possible when read as unsigned; both
    // have to be refused. Each round damages a fresh copy, so one bad size alone is enough.
    for (const size_t offsetOfASize : {4U, 28U, 64U}) {
        IO::Bytes damaged = whole;
        IO::storeLittleEndian(&damaged[offsetOfASize], int32_t{-1});
        EXPECT_FALSE(RouteBinaryParser::parse(damaged)) << offsetOfASize;
    }
}

} // namespace
