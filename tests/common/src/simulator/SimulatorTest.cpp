/*
 * Drives the simulator on a stopped clock and checks the fixes that come out of LocationManager
 * and the track files that recordings leave. SimulatorTest installs the simulator, listens to
 * LocationManager and resumes; advance() then moves the time that playback, ticks and minute saves
 * run on. Real fixes come from the scripted phone through record(), which feeds a running
 * recording and the list of fixes alike. Saves run in the background, so files() waits for them
 * before it lists the folder.
 */
#include "common/src/io/FileManager.h"
#include "common/src/io/Gzip.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/location/LocationManager.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/simulator/GPXReader.h"
#include "common/src/simulator/OrvikSimulator.h"
#include "common/src/simulator/OrvikSimulatorConfig.h"
#include "common/src/simulator/SimulatorWrapper.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "tests/support/HostTest.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/routing/RouteFixtures.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <random>
#include <set>

namespace Simulator {
namespace {

using namespace std::chrono_literals;
namespace Phone = Testing::ScriptedPhone;
using Config = OrvikSimulatorConfig;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using Testing::routeThrough;

constexpr LatLon START{52, 20};
constexpr LatLon EAST_OF_START{52, 20.0025F}; // 172 metres on.

/// A point at each of the times, whose speed is its position in the track, from 1.
Track::UserTrack trackAt(std::initializer_list<int64_t> times)
{
    Track::UserTrack track;
    for (const int64_t time : times)
        track.points.push_back({52, 20, 0, static_cast<float>(track.points.size() + 1), 90, 5, 2, time});
    return track;
}

TEST(SimulatorConfig, StepsKeepToTheirRanges)
{
    struct Steps {
        void (Config::*set)(int);
        void (Config::*step)();
        int (Config::*get)() const;
        std::vector<std::pair<int, int>> fromTo;
    };
    // Each pair is a start value and the result of one step. Speed moves by 1 up to 10 and by 5
    // beyond: 9 becomes 10 and 10 becomes 15, while upwards -11 gives -6 and -10 gives -9. Results
    // are clamped, so 998 + 5 stops at 1000 and 30 - 50 at 0. The playback rate doubles or halves
    // between 1 and 256.
    const Steps table[] = {
        {&Config::setTrackScale, &Config::increasePlaybackRate, &Config::getTrackScale, {{128, 256}, {256, 256}}},
        {&Config::setTrackScale, &Config::decreasePlaybackRate, &Config::getTrackScale, {{3, 1}, {1, 1}}},
        {&Config::setSpeed,
         &Config::increaseRouteSpeed,
         &Config::getSpeed,
         {{9, 10}, {10, 15}, {-10, -9}, {-11, -6}, {998, 1000}}},
        {&Config::setSpeed,
         &Config::decreaseRouteSpeed,
         &Config::getSpeed,
         {{10, 9}, {11, 6}, {-9, -10}, {-10, -15}, {-998, -1000}}},
        {&Config::setPositionDeviation,
         &Config::increasePositionDeviation,
         &Config::getPositionDeviation,
         {{0, 50}, {5980, 6000}}},
        {&Config::setPositionDeviation,
         &Config::decreasePositionDeviation,
         &Config::getPositionDeviation,
         {{80, 30}, {30, 0}}},
        {&Config::setBearingDeviation,
         &Config::increaseBearingDeviation,
         &Config::getBearingDeviation,
         {{0, 5}, {178, 180}}},
        {&Config::setBearingDeviation,
         &Config::decreaseBearingDeviation,
         &Config::getBearingDeviation,
         {{8, 3}, {3, 0}}},
    };
    Config config;
    // Taken before any step, while config still holds its defaults.
    IO::ByteArrayOutputStream record;
    config.writeToStream(record);
    EXPECT_EQ(record.bytes(), (IO::Bytes{1, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    for (const auto& [set, step, get, fromTo] : table) {
        for (const auto& [from, to] : fromTo) {
            (config.*set)(from);
            (config.*step)();
            EXPECT_EQ((config.*get)(), to) << "from " << from;
        }
    }
    config.setAccuracy(Accuracy::FINE);
    config.setNextAccuracy();
    EXPECT_STREQ(Accuracy::toString(config.getAccuracy()), "No");
}

// The range leaves out its upper end: 3 degrees about 358 give 355 to 360, and 360 becomes 0. For
// places the amount is in centimetres: 50 is half a metre or 43.5 units, hence -43 to 42, and 1 is
// less than a unit, so the place stays. A course of -1 passes unchanged.
TEST(Deviation, FillsItsRangeAndWrapsRoundNorth)
{
    const Vertex2i place = CoordConversion::toXY(START);
    std::set<float> courses;
    std::set<int> offsets;
    // With 86 possible offsets, 2000 even draws miss a given one less than once in a billion
    // times, so both ends can be expected.
    for (int i = 0; i < 2000; ++i) {
        courses.insert(LocationPlayer::addDeviation(358, 3));
        offsets.insert(LocationPlayer::addDeviation(place, 50).y - place.y);
    }
    EXPECT_THAT(courses, ElementsAre(0, 355, 356, 357, 358, 359));
    // A metre is 87 units at this latitude.
    EXPECT_EQ(*offsets.begin(), -43);
    EXPECT_EQ(*offsets.rbegin(), 42);
    EXPECT_EQ(LocationPlayer::addDeviation(-1, 3), -1);
    EXPECT_EQ(LocationPlayer::addDeviation(place, 1), place);
}

/// The application, resumed, with the simulator installed and the clock stopped.
class SimulatorTest : public Testing::HostTest, private Location::LocationListener {
public:
    SimulatorTest()
    {
        stopClock();
        locations.setSimulator(&simulator);
        locations.addLocationListener(this);
        locations.resume();
    }

    [[nodiscard]] std::vector<float> speeds() const
    {
        std::vector<float> values;
        for (const auto& fix : fixes)
            values.push_back(fix.speed);
        return values;
    }

    void record(float speed)
    {
        Phone::reportFix(52.5, 20.25, speed);
        // The fix is delivered by pending work; without this it could still be missing when the
        // test looks.
        runPending();
    }

    /// Moves the clock without running the ticks on the way.
    void jump(Pal::Nanoseconds duration)
    {
        Testing::callHost("phone/Clock", "set", "(J)V", jlong{(Pal::now() + duration).count()});
    }

    /// In order of name, once the saves under way have ended.
    std::vector<Recorder::EntryContent> files()
    {
        bool idle = false;
        // Runs behind the saves already queued in the background, so its end means that they are
        // done.
        Tasking::TaskManager::getInstance()->schedule(Tasking::makeTask([] {}, [&] { idle = true; }),
                                                      Tasking::PRIORITY_BACKGROUND);
        EXPECT_TRUE(runUntil([&] { return idle; }));
        auto entries = simulator.getLastTracks(100, std::chrono::days(100));
        std::ranges::sort(entries, {}, &Recorder::EntryContent::path);
        return entries;
    }

    static std::vector<Track::TrackPoint> pointsOf(const Recorder::EntryContent& file)
    {
        EXPECT_TRUE(IO::Zip::isGzip(file.content));
        // Unpacked beside the tracks folder, not in it, so files() does not list the copy.
        IO::FileManager::replaceFile("/tmp/unpacked", IO::Zip::gunzip(file.content, {"track", 64 * Pal::MIB}).value());
        Track::UserTrack track;
        Track::GPXReader::loadTrack("unpacked", track, false);
        return track.points;
    }

    void leaveOldFile(const std::string& name, std::chrono::seconds age)
    {
        IO::FileManager::replaceFile("/tmp/tracks/" + name, IO::asBytes("old"));
        // The same file by its path on the host, where /tmp is the cache folder. The age is set
        // after the write, which would renew it.
        std::filesystem::last_write_time(folder() / "cache/tracks" / name,
                                         std::filesystem::file_time_type::clock::now() - age);
    }

    Location::LocationManager& locations = *Location::LocationManager::getInstance();
    OrvikSimulator& simulator = *OrvikSimulator::getInstance();
    Config& config = *Config::getInstance();
    std::vector<Location::Location> fixes;

private:
    void onLocationChanged(Location::LocationManager*, const Location::Location& fix) override { fixes.push_back(fix); }
};

// At 60 km/h, or 16.7 m/s, the 172 metres last 10.3 s: fixes come at 1 to 10 s, and the eleventh
// second ends the route without one. The real fix at 10, 10 does not arrive, because the route is
// playing.
TEST_F(SimulatorTest, ARouteGivesAFixASecondInPlaceOfTheRealOnesUntilItsEnd)
{
    simulator.startPlayingRoute(routeThrough({{START, EAST_OF_START}}));
    Phone::reportFix(10, 10);
    advance(10s);
    EXPECT_TRUE(simulator.isPlayingRoute());
    advance(1s);
    EXPECT_FALSE(simulator.isPlayingRoute());

    ASSERT_EQ(fixes.size(), 10U);
    for (const auto& fix : fixes) {
        EXPECT_NEAR(fix.latitude, START.lat, 2e-5);
        EXPECT_NEAR(fix.speed, 60 / 3.6, 0.05);
        EXPECT_NEAR(fix.course, 90, 0.5);
        EXPECT_EQ(fix.accuracy, 25);
    }
    // Six seconds lie between these two fixes, and 6 * 16.7 m is 100 m.
    EXPECT_NEAR(CoordConversion::getDistance(START.lat, fixes[3].longitude, START.lat, fixes[9].longitude), 100, 3);

    record(7);
    EXPECT_EQ(fixes.back().speed, 7);
}

// Six seconds out and four back leave the position two seconds from the start, with the course
// turned from 90 to 270. A fifth second back still plays; within two more the start is passed and
// the route ends.
TEST_F(SimulatorTest, ANegativeSpeedDrivesBackToTheStart)
{
    simulator.startPlayingRoute(routeThrough({{START, EAST_OF_START}}));
    advance(6s);
    config.setSpeed(-60);
    advance(4s);
    EXPECT_NEAR(fixes.back().course, 270, 0.5);
    config.setAccuracy(Accuracy::COARSE);
    advance(1s);
    EXPECT_EQ(fixes.back().accuracy, 100);
    EXPECT_TRUE(simulator.isPlayingRoute());
    advance(2s);
    EXPECT_FALSE(simulator.isPlayingRoute());
}

// A route of one point is too short to play. An empty track does start, but it has no current
// point and ends at the first tick, 100 ms later.
TEST_F(SimulatorTest, WhatHasNothingToPlayDoesNotPlay)
{
    simulator.startPlayingRoute(nullptr);
    simulator.startPlayingRoute(routeThrough({{START}}));
    SimulatorWrapper::startPlayingRoute();
    SimulatorWrapper::startPlayingTrack();
    EXPECT_FALSE(simulator.isPlayingGpsEvents());

    simulator.startPlayingTrack({});
    EXPECT_TRUE(simulator.isPlayingTrack());
    EXPECT_EQ(simulator.getCurrentTrackPoint(), std::nullopt);
    advance(100ms);
    EXPECT_FALSE(simulator.isPlayingTrack());
}

TEST_F(SimulatorTest, TheTrackFileReplacesARouteAndPlaysAtItsScaleEvenInTheFarFuture)
{
    // In nanoseconds this date would overflow 64 bits: 2.2e11 s are 2.2e20 ns.
    constexpr int64_t YEAR_9000 = 221'845'392'000;
    const auto track = trackAt({YEAR_9000, YEAR_9000, YEAR_9000 + 2, YEAR_9000 + 4, YEAR_9000 + 3});
    Track::GPXReader::saveTrack("route.gpx", track, false);
    config.setTrackScale(4);
    simulator.startPlayingRoute(routeThrough({{START, EAST_OF_START}}));

    SimulatorWrapper::startPlayingTrack();
    EXPECT_FALSE(SimulatorWrapper::isPlayingRoute());
    // At scale 4 both points of second 0 come at once, that of second 2 at 500 ms and that of
    // second 4 at 1 s. The last point is dated earlier than the one before it and follows without
    // a wait. Fix speeds are the track's times 4, and the current point is the next one due.
    advance(400ms);
    EXPECT_THAT(speeds(), ElementsAre(4, 8));
    EXPECT_EQ(simulator.getCurrentTrackPoint(), track.points[2]);
    advance(100ms);
    EXPECT_THAT(speeds(), ElementsAre(4, 8, 12));
    advance(500ms);
    EXPECT_THAT(speeds(), ElementsAre(4, 8, 12, 16, 20));
    EXPECT_FALSE(SimulatorWrapper::isPlayingTrack());
}

TEST_F(SimulatorTest, WithoutInstallationNoSimulatedFixArrives)
{
    locations.setSimulator(nullptr);
    // Points are due at 0 and 1 s, yet neither arrives, and the real fix passes although the track
    // runs until 9 s.
    simulator.startPlayingTrack(trackAt({0, 1, 9}));
    advance(2s);
    record(7);
    EXPECT_THAT(speeds(), ElementsAre(7));
}

TEST_F(SimulatorTest, TheTickerRunsWhileAnyShareIsHeldAndCountsWholeMillisecondsForward)
{
    std::vector<Pal::Nanoseconds> ticks;
    Ticker ticker([&](Pal::Nanoseconds dt) { ticks.push_back(dt); });
    Ticker::Share first = ticker.takeShare();
    advance(50ms);
    Ticker::Share second = ticker.takeShare();
    // The handover must not restart the 100 ms timer: begun anew at 50 ms, it would be due at 150
    // ms, after the last share is gone.
    first.reset();
    // The timer runs on the phone's uptime; the tick measures the wall clock, which a correction has moved on.
    jump(1'234'567ns);
    advance(50ms);
    second.reset();
    advance(1s);
    // One tick of 100 ms plus the jump of 1.234567 ms, cut to whole milliseconds. The second
    // without a share adds none.
    EXPECT_THAT(ticks, ElementsAre(101ms));
}

// The first save comes only after the full minute has passed, and the save at the end goes to the
// same file: two points, one file. The fix after the stop is not recorded, and the last point is
// marked as a segment end.
TEST_F(SimulatorTest, ARecordingIsSavedEachMinuteAndAtItsEnd)
{
    SimulatorWrapper::startRecordingTrack();
    const KDtime began = kdTime();
    record(1);
    advance(60s);
    EXPECT_THAT(files(), IsEmpty());
    advance(1s);
    EXPECT_EQ(pointsOf(files().at(0)).size(), 1U);

    record(2);
    SimulatorWrapper::stopRecordingTrack();
    record(3);
    const auto saved = files();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_THAT(saved[0].path, testing::MatchesRegex("/tmp/tracks/[0-9]{8}_[0-9]{6}_1\\.vwt"));
    EXPECT_THAT(pointsOf(saved[0]), ElementsAre(Track::TrackPoint{52.5F, 20.25F, 0, 1, 90, 5, 2, began, false},
                                                Track::TrackPoint{52.5F, 20.25F, 0, 2, 90, 5, 2, began + 61, true}));

    simulator.eraseHistory();
    // A recording without a single fix leaves no file.
    simulator.startRecordingTrack();
    simulator.stopRecordingTrack();
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(SimulatorTest, ALargeFileOrALongDayEndsAPart)
{
    simulator.startRecordingTrack();
    // Random values keep gzip from shrinking the part below 102'400 bytes, and the fixed seed
    // makes the runs repeatable.
    std::minstd_rand random(1);
    const auto any = [&] { return std::uniform_real_distribution<float>(1, 80)(random); };
    for (int i = 0; i < 8000; ++i)
        simulator.onGpsLocationUpdated(any(), any(), any(), any(), any(), 0, 2);
    advance(61s);
    ASSERT_GT(files().at(0).content.size(), 102'400U);
    // A tick after the finished save closes the large part, so the next fix opens part 2.
    advance(100ms);

    record(1);
    jump(24h + 1s);
    // More than a day after the part's first fix, this one still joins the part and ends it; the
    // next fix opens part 3.
    record(2);
    record(3);
    simulator.stopRecordingTrack();
    const auto parts = files();
    ASSERT_EQ(parts.size(), 3U);
    EXPECT_THAT(parts[1].path, EndsWith("_2.vwt"));
    EXPECT_EQ(pointsOf(parts[1]).size(), 2U);
    EXPECT_EQ(pointsOf(parts[2]).at(0).speed, 3);
}

TEST_F(SimulatorTest, RecordingsOfTheSameSecondKeepTheirFilesAndShutdownWaitsForThem)
{
    // The clock stands still, so the three recordings share one second and their names must differ
    // in something else. The fourth has no fix and adds no file when stop() ends it.
    Tasking::TaskManager::getInstance()->enableLowProirityMode();
    for (const float speed : {1.0F, 2.0F, 3.0F}) {
        simulator.startRecordingTrack();
        record(speed);
        simulator.stopRecordingTrack();
    }
    simulator.startRecordingTrack();
    stop();
    advance(1s);
    EXPECT_EQ(OrvikSimulator::existingInstance(), nullptr);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder() / "cache/tracks"), {}), 3);
}

TEST_F(SimulatorTest, ASaveKeepsTheThirtyYoungestFilesOfTheLastThirtyDays)
{
    const auto saveOne = [&] {
        simulator.startRecordingTrack();
        record(1);
        simulator.stopRecordingTrack();
        return files();
    };
    leaveOldFile("expired", std::chrono::days(30) + 1h);
    leaveOldFile("kept", std::chrono::days(30) - 1h);
    const auto first = saveOne();
    ASSERT_EQ(first.size(), 2U);
    // Recordings have names that begin with the date, and digits sort before "kept".
    EXPECT_THAT(first[1].path, EndsWith("kept"));

    for (int hours = 10; hours < 45; ++hours)
        leaveOldFile("old" + std::to_string(hours), std::chrono::hours(hours));
    const auto second = saveOne();
    ASSERT_EQ(second.size(), 30U);
    // The two recordings are the youngest, which leaves 28 places for old10 to old37; old38 to
    // old44 and "kept" have to go.
    EXPECT_THAT(second.back().path, EndsWith("old37"));
    EXPECT_EQ(simulator.getLastTracks(3, 20h).size(), 3U);
    // Only the two recordings are younger than five hours, so the limit of three is not reached.
    EXPECT_EQ(simulator.getLastTracks(3, 5h).size(), 2U);
}

TEST_F(SimulatorTest, AListedFileThatCannotBeOpenedIsLeftOut)
{
    leaveOldFile("readable", 1h);
    // Permissions would not stop root, but nobody can open a socket as a file.
    const std::string socket = folder() / "cache/tracks/socket";
    ASSERT_EQ(mknod(socket.c_str(), S_IFSOCK | S_IRUSR, 0), 0);

    const auto entries = files();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_THAT(entries[0].path, EndsWith("readable"));
}

} // namespace
} // namespace Simulator
