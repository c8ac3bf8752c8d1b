/*
 * Covers the route model and its storage. The first tests put routes together from points in
 * metres and ask for distances, nearest pieces, steps and texts. The rest store a route file,
 * damage it or interrupt its writing, and restore it. Restoring depends on a flag file beside the
 * route file and uses both files up, so the storage tests write them again before each attempt.
 */
#include "common/ext/orvik/routing/RouteFiles.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPTTransport.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/LittleEndian.h"
#include "common/src/io/MemoryStreams.h"
#include "tests/common/ext/orvik/routing/Seeds.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/ScratchMounts.h"
#include "tests/support/routing/RouteFixtures.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvik::Routing;
using Testing::at;
using testing::ElementsAre;
using Testing::routeThrough;

TEST(Route, MeasuresWhatIsLeftFromTheNearestPiece)
{
    // Two segments of 200 m and 300 m that share a joint. The joint is stored in both, so there
    // are five points and the second segment starts at index 3.
    const auto route = routeThrough({{at(0, 0), at(100, 0), at(200, 0)}, {at(200, 0), at(500, 0)}});
    EXPECT_NEAR(route->getRestDistanceFromPoint(at(50, 30)), 450, 1.5);
    // Before the start the whole length of 500 m is left; the 80 m to the start are not added.
    EXPECT_NEAR(route->getRestDistanceFromPoint(at(-80, 0)), 500, 1.5);
    EXPECT_EQ(route->getRestDistanceFromPoint(at(900, 0)), 0);
    EXPECT_EQ(route->getNearestSegment(at(300, 10)).segmentIndex, 1);
    EXPECT_THAT(route->getAllSegmentsRanges(), ElementsAre(SegmentRange{0, 3}, SegmentRange{3, 2}));
    unsigned count = 0;
    EXPECT_EQ(route->getAllLLPointsCount(&count)[3], at(200, 0));
    EXPECT_EQ(count, 5U);
    // The length in units of the plane: 500 m at 53.5866 units a metre is about 26'793.
    EXPECT_NEAR(route->getLengthXY(), 500 * 53.5866, 300);

    // The joint is equally near to both segments, and the earlier one wins. Point index 1 is the
    // start of its second piece, from 100 to 200.
    const NearestSegment atJoint = route->getNearestSegment(at(200, 0));
    EXPECT_EQ(atJoint.segmentIndex, 0);
    EXPECT_EQ(atJoint.pointIndex, 1);
}

TEST(Route, WithoutAPieceHasNoNearestSegment)
{
    // The segment gets an empty line first and a usable one of 9 m behind it. It still counts as
    // having no piece, like a route without segments or with a single point.
    const auto behindEmptyLine = routeThrough({{}});
    behindEmptyLine->getSegmentList()[0]->addPolyLine(
        routeThrough({{at(0, 0), at(9, 0)}})->getSegmentList()[0]->getPolyLines()[0]);
    for (const auto& route : {routeThrough({}), routeThrough({{at(0, 0)}}), behindEmptyLine}) {
        EXPECT_FALSE(route->getNearestSegment(at(0, 0)).segment);
        EXPECT_EQ(route->getRestDistanceFromPoint(at(0, 0)), 0);
    }
}

TEST(Route, HasAStepForEachSegmentBetweenItsStartAndFinish)
{
    const auto route = routeThrough({{at(0, 0), at(100, 0)}, {at(100, 0), at(100, 100)}});
    route->getSegmentList()[1]->setStreet("Mill Lane");
    route->getSegmentList()[1]->setActionCode(103);
    const auto& steps = route->getStepList();
    // A start, one step for each of the two segments, and a finish. Step 2 is therefore the second
    // segment and stands at that segment's first point.
    ASSERT_EQ(steps.size(), 4U);
    EXPECT_EQ(steps[0]->getTip(), " ");
    EXPECT_EQ(steps[2]->getTip(), ", , Mill Lane");
    EXPECT_EQ(steps[2]->getCoordinate(), at(100, 0));
    EXPECT_EQ(steps[3]->getCoordinate(), at(100, 100));
    EXPECT_EQ(routeThrough({})->getStepList().size(), 1U);
}

TEST(Route, ReadFromAStreamBuildsItsStepsAfreshOnTheirFirstUse)
{
    const auto copy = routeThrough({{at(0, 0), at(100, 0)}, {at(100, 0), at(100, 100)}})->clone();
    // Removed before the steps are first asked for. Three steps then remain instead of four, which
    // shows that they are built from the segments at that moment and are not brought along by the
    // copy.
    copy->getSegmentList().pop_back();
    const auto& steps = copy->getStepList();
    ASSERT_EQ(steps.size(), 3U);
    EXPECT_EQ(steps[2]->getSegment(), copy->getSegmentList()[0]);
}

TEST(RouteSegmentDescription, AddsTheNamesOfItsLinesToThoseItHasUntilItsLinesAreSetAgain)
{
    using enum Orvik::VMapsMLPTTransportType;
    using Line = Orvik::VMapsMLPTTransport;
    const std::string buses = RouteSegmentDescription::BUS_KEY;
    RouteSegmentDescription description;
    description.setTransports({vboost::make_shared<Line>(BUS, "b7", "7", nullptr),
                               vboost::make_shared<Line>(UNDERGROUND, "m1", "M1", nullptr)});
    description.addTransport("N", buses);
    // Adds the names of the lines once more to those already there. Setting the lines had entered
    // \"7\" and the call above \"N\", so \"7\" appears twice. The underground line is kept under
    // another key and does not show up.
    description.initTransportMap();
    EXPECT_THAT(description.getTransportNames(buses), ElementsAre("7", "N", "7"));

    description.setTransports({});
    EXPECT_TRUE(description.getInternalTransports().empty());
}

TEST(RouteSegment, NamesItsManoeuvreByItsActionCode)
{
    // 100 added to a code changes nothing: 101 gives 24 like 1, and 116 gives 35 like 16. A code
    // without a name of its own, such as 12 or 17, falls back to 20, as 0 does.
    const std::pair<uint32_t, int> cases[] = {{0, 20},  {1, 24},   {11, 34},  {12, 20}, {16, 35},
                                              {17, 20}, {100, 20}, {101, 24}, {116, 35}};
    for (const auto& [code, id] : cases) {
        RouteSegment segment;
        segment.setActionCode(code);
        EXPECT_EQ(static_cast<int>(segment.localizationIDFromActionCode()), id) << code;
    }
}

class StoredRoutes : public testing::Test {
protected:
    // Puts the content in place together with the flag, without which nothing would be restored.
    // The directory has to be empty afterwards whether or not the restore succeeded, so a bad file
    // is not tried again at the next start.
    vboost::shared_ptr<RouteInfo> restoreFrom(IO::ByteSpan content)
    {
        IO::FileManager::replaceFile("/data/route.vr", content);
        IO::FileManager::openOutput("/data/route-flag.vr");
        auto info = files.restore();
        EXPECT_TRUE(std::filesystem::is_empty(mounts.realPath("/data/")));
        return info;
    }

    Testing::ScratchMounts mounts;
    const RouteFiles files{"/data/"};
    const IO::Bytes whole = seed("route-file/car-and-bus");
};

TEST_F(StoredRoutes, AreReadFieldByFieldAndWrittenBackTheSame)
{
    const auto info = restoreFrom(whole);
    ASSERT_TRUE(info);
    const Route& car = *info->getRoutes().at(0);
    EXPECT_EQ(car.getLength(), 1500);
    EXPECT_EQ(car.getBestLength(), 8);
    EXPECT_EQ(car.getSegmentList().at(0)->getExitNumber(), 2U);
    EXPECT_EQ(*car.getSegmentList().at(0)->getLastPoint(), PointWithZoom({52.5, 20.5}, 4));
    const auto ride = info->getRoutes().at(1)->clone()->getSegmentList().at(0)->getSegmentDescription();
    EXPECT_THAT(ride->getTransportNames(RouteSegmentDescription::BUS_KEY), ElementsAre("7"));
    EXPECT_TRUE(info->getBuildParams()->extraData);
    EXPECT_FALSE(info->getActiveRoute());

    files.store(*info);
    // Storing an info without routes must leave the stored file as it is. The comparison below
    // would fail if this call emptied or removed it.
    files.store(RouteInfo(info->getBuildParams(), {}));
    EXPECT_EQ(IO::FileManager::readFile("/data/route.vr"), whole);
}

TEST_F(StoredRoutes, CutAtAnyByteOrWithAnImpossibleCountRestoreNothing)
{
    // Each proper beginning of the file is tried, the empty one included.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(restoreFrom(IO::ByteSpan(whole).first(length))) << "cut at " << length;
    // The count stands in the first four bytes. -1 is negative, and 1 << 30 is far more than the
    // file can hold; neither may give a partial result.
    for (const int32_t count : {-1, 1 << 30}) {
        IO::Bytes damaged = whole;
        IO::storeLittleEndian(damaged.data(), count);
        EXPECT_FALSE(restoreFrom(damaged));
    }
}

TEST_F(StoredRoutes, WithoutTheirFlagAreLeftAlone)
{
    IO::FileManager::replaceFile("/data/route.vr", whole);
    // Without the flag the restore gives nothing, and it does not delete the file either.
    EXPECT_FALSE(files.restore());
    EXPECT_TRUE(IO::FileManager::openInput("/data/route.vr"));
}

TEST_F(StoredRoutes, SurviveAFailureAtAnyPointOfTheNextStore)
{
    const auto earlier = restoreFrom(whole);
    const RouteInfo later(earlier->getBuildParams(), {earlier->getRoutes()[0]});
    bool failed = true;
    // Each round lets one more storage operation succeed before the failures begin. The loop ends
    // with the first store that runs through without meeting one, so each point of failure has
    // been tried by then.
    for (int passing = 0; failed; ++passing) {
        // The restore at the end of the previous round used up the files, so the earlier routes
        // are stored again while the storage still works.
        files.store(*earlier);
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.failFrom(passing);
        files.store(later);
        failed = storage.hasFailed();
        // Healed before the restore, which has to read. Either the earlier or the later routes may
        // come back; coming back with nothing is the failure.
        storage.heal();
        EXPECT_TRUE(files.restore()) << "failure after " << passing;
    }
}

} // namespace
