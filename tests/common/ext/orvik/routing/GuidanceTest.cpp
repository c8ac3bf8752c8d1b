/*
 * Drives the guidance code with a stopped clock, scripted fixes and a scripted network. The first
 * tests call the pure calculations: whether a driver has left the route, which turn matters next
 * and how many zoom levels frame it. The others run the timed objects: a fix is handed in, time
 * passes in ticks of five seconds, a check runs on a worker, and its result reaches a fake
 * application that agrees or refuses and a fake builder that records rebuilds and resets. Since
 * nothing moves the clock but the tests, each wait can be checked to the tick.
 */
#include "common/ext/orvik/routing/guidance/RerouteRezoomService.h"
#include "common/ext/orvik/routing/guidance/Rerouter.h"
#include "common/ext/orvik/routing/guidance/Rezoomer.h"
#include "common/src/location/Location.h"
#include "common/src/tasking/FunctionTask.h"
#include "tests/support/HostTest.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/routing/RouteFixtures.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvik::Routing;
using namespace std::chrono_literals;
using enum RerouteReason;
using Testing::at;
using testing::ElementsAre;

TEST(RerouteCheck, FindsADriverWhoIsFarFromTheRouteOrGoesAgainstIt)
{
    // The route runs from 0 to -1000 along x. Its first point is doubled, which makes a piece of
    // no length and no direction that the check has to cope with.
    const std::vector<LatLon> points{at(0, 0), at(0, 0), at(-1000, 0)};
    // 69 m from the route passes and 71 m does not. The distance at the start is allowed for: at
    // 200 m after a start at 140 m the driver is only 60 m further off. Against the route, a
    // velocity of 1 is too slow to judge. {3, 10} is about 107 degrees off the route's direction
    // and passes; {4, -10} is about 112 degrees off and does not.
    const struct {
        LatLon current;
        LatLon start;
        Vertex2f velocity;
        std::optional<RerouteReason> reason;
    } cases[] = {
        {at(-500, 69), at(0, 0), {-10, 0}, std::nullopt},
        {at(-500, 71), at(0, 0), {-10, 0}, OffRouteByDistance},
        {at(-500, 200), at(-500, 140), {-10, 0}, std::nullopt},
        {at(-500, 200), at(-500, 140), {1.5, 0}, OffRouteByAngle},
        {at(-500, 0), at(0, 0), {1, 0}, std::nullopt},
        {at(-500, 0), at(0, 0), {3, 10}, std::nullopt},
        {at(-500, 0), at(0, 0), {4, -10}, OffRouteByAngle},
        {at(5, 0), at(0, 0), {-10, -1}, std::nullopt},
    };
    for (const auto& each : cases) {
        const AsyncRerouteCheck check{points, each.current, each.start, each.velocity};
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the index of the case.
        EXPECT_EQ(check.run(), each.reason) << "case " << &each - cases;
    }
}

TEST(Rezoomer, LooksAheadToThePointAfterTheNextSharpTurn)
{
    const auto find = [](const std::vector<LatLon>& points, const LatLon& from) {
        return SimpleRezoomer::findImportantPoint(points, from);
    };
    const std::vector<LatLon> corner{at(0, 0), at(100, 0), at(200, 0), at(200, 100), at(200, 200)};
    // The turn is at (200, 0). The answer is the point behind it, so that the view shows where the
    // road leads after the turn.
    EXPECT_EQ(find(corner, at(10, 5)), at(200, 100));
    // The corner already lies behind this position and the rest of the line is straight, so there
    // is nothing to look ahead to.
    EXPECT_EQ(find(corner, at(200, 90)), std::nullopt);
    // A sideways step of 2 m has two right angles but is no manoeuvre.
    EXPECT_EQ(find({at(0, 0), at(100, 0), at(100, 2), at(200, 0)}, at(0, 0)), std::nullopt);
    // The line bends by about 27 and then 37 degrees, and the point after the second bend is
    // found. The next line bends by about 27 and 28 degrees on longer pieces, and nothing is
    // found.
    EXPECT_EQ(find({at(0, 0), at(10, 0), at(20, 5), at(25, 15)}, at(0, 0)), at(25, 15));
    EXPECT_EQ(find({at(0, 0), at(100, 0), at(200, 50), at(270, 150)}, at(0, 0)), std::nullopt);
    EXPECT_EQ(find({}, at(0, 0)), std::nullopt);
}

// One level doubles or halves distances on the screen. A manoeuvre 30 pixels from the driver is
// 240 away after three levels in, still within the 400 above him; a fourth would make it 480. One
// 2400 pixels away needs three levels out to come to 300. A manoeuvre at the driver's own place
// gives one level, and one below the screen gives none.
TEST(Rezoomer, CountsTheLevelsThatFrameTheManoeuvre)
{
    const std::pair<Vertex2f, int> cases[] = {{{300, 300}, 1},   {{240, 370}, 3},    {{240, 400}, 1}, {{400, 400}, 0},
                                              {{300, -100}, -1}, {{240, -2000}, -3}, {{300, 900}, 0}};
    for (const auto& [manoeuvre, steps] : cases)
        EXPECT_EQ(SimpleRezoomer::calcZoomSteps({480, 800}, {240, 400}, manoeuvre), steps) << manoeuvre.y;
    // A driver who is himself off the screen, here at x = -1, gives no steps.
    EXPECT_EQ(SimpleRezoomer::calcZoomSteps({480, 800}, {-1, 400}, {10, 400}), 0);
}

// Stands in for the real builder. It builds nothing and keeps the place of each automatic rebuild
// and the number of resets, which the tests read as the outcome of guidance.
struct Builder : RouteBuilder {
    void buildRoute(vboost::shared_ptr<RouteBuildParams>) override {}
    void cancel() override {}
    void setActiveRoute(unsigned) override {}
    void restoreRoutes() override {}
    void autoRebuildRoute(const LatLon& from) override { rebuiltFrom.push_back(from); }
    void resetRoute() override { ++resets; }

    std::vector<LatLon> rebuiltFrom;
    int resets = 0;
};

// Plays the application that is asked before a rebuild. Each question about a rebuild is recorded,
// also when it is refused, so the tests can tell being asked from a rebuild that followed.
struct Application : RerouterDelegate {
    bool onRouteHasReachedDestination() override { return agrees; }

    bool onRouteShouldBeRebuilded(RerouteReason reason) override
    {
        reasons.push_back(reason);
        return agrees;
    }

    bool agrees = true;
    std::vector<RerouteReason> reasons;
};

/// Moves the stopped clock on in ticks of the guidance timers, and lets each check on the worker finish.
class GuidanceTimers : public Testing::HostTest {
protected:
    GuidanceTimers() { stopClock(); }

    // Time goes in steps of 5 s because checks run on a worker between ticks: one big jump would
    // not let the result of a check count before the next tick. A time that is no multiple of 5 s
    // is rounded up, so 12 s would pass as 15 s.
    void pass(std::chrono::seconds time)
    {
        for (; time > 0s; time -= 5s) {
            advance(5s);
            bool workerIsDone = false;
            Tasking::TaskHolder last(true);
            // An empty task is submitted behind the checks that the tick has started. Once its
            // completion has been heard, the loop moves on to the next tick.
            last.submit(Tasking::makeTask([] {}, [&] { workerIsDone = true; }));
            // A failure here ends this function only; the test that called it goes on.
            ASSERT_TRUE(runUntil([&] { return workerIsDone; }));
        }
    }
};

struct Screen : RezoomerDelegate, RezoomerProvider {
    bool onRouteShouldBeRezoomed(vboost::shared_ptr<Rezoomer>, bool zoomIn) override
    {
        zooms.push_back(zoomIn);
        return true;
    }

    // The same 480 by 800 screen with the driver at (240, 400) as in the test of calcZoomSteps, so
    // its numbers hold here too.
    [[nodiscard]] Vertex2f getScreenSize() const override { return {480, 800}; }

    /// The manoeuvre is asked for first, then the driver: they are 30 pixels apart.
    Vertex2f convertXYCoordinateToScreenCoordinate(const Vertex2i&) override
    {
        return ++conversions % 2 ? Vertex2f(240, 370) : Vertex2f(240, 400);
    }

    int conversions = 0;
    std::vector<bool> zooms;
};

class Rezooming : public GuidanceTimers {};

TEST_F(Rezooming, KeepsQuietForTenSecondsAfterATouchWhereverTheWallClockIsSet)
{
    const auto screen = vboost::make_shared<Screen>();
    // The line from the look-ahead test whose last point is found, so there is a manoeuvre to zoom
    // to and only the touch can keep the rezoomer quiet.
    const auto rezoomer = vboost::make_shared<SimpleRezoomer>(
        Testing::routeThrough({{at(0, 0), at(10, 0), at(20, 5), at(25, 15)}}), screen, screen);
    const Location::RawLocation fix{.latitude = at(0, 0).lat, .longitude = at(0, 0).lon};
    rezoomer->onLocationChanged(nullptr, Location::Location::fromRaw(fix));
    rezoomer->onTouchEventOccuried();
    // If the ten seconds were measured on the wall clock, setting it back an hour would stretch
    // them to more than an hour.
    stepWallClock(-1h);
    pass(5s);
    EXPECT_THAT(screen->zooms, ElementsAre());
    pass(5s);
    // The manoeuvre is 30 pixels from the driver, which calls for three levels, and the delegate
    // is asked once for each.
    EXPECT_THAT(screen->zooms, ElementsAre(true, true, true));
}

/// A round trip, which ends 30 m from its start.
class Rerouting : public GuidanceTimers {
protected:
    // The members below are initialized before this body runs, so the route, the application and
    // the builder exist when they are passed on.
    Rerouting() { rerouter = vboost::make_shared<SimpleRerouter>(route, application, builder); }

    // The course of 90 degrees at speed 10 follows the first leg of the route, so a fix near that
    // leg is not taken for driving against it. An accuracy of 70 is the worst that these tests
    // expect to be accepted; 70.1 is ignored.
    void driveAt(const LatLon& place, float accuracy = 70)
    {
        const Location::RawLocation fix{
            .latitude = place.lat, .longitude = place.lon, .speed = 10, .course = 90, .accuracy = accuracy};
        rerouter->onLocationChanged(nullptr, Location::Location::fromRaw(fix));
    }

    const Route::SharedPtr route = Testing::routeThrough({{at(0, 0), at(1000, 0), at(1000, 1000), at(0, 30)}});
    const vboost::shared_ptr<Application> application = vboost::make_shared<Application>();
    const vboost::shared_ptr<Builder> builder = vboost::make_shared<Builder>();
    vboost::shared_ptr<SimpleRerouter> rerouter;
};

TEST_F(Rerouting, WaitsFifteenSecondsAfterARefusalAndIsSilentAfterARebuild)
{
    application->agrees = false;
    driveAt(at(500, -200));
    // The first question comes at 15 s and the next may come at 30 s, so after 25 s there is one.
    pass(25s);
    EXPECT_THAT(application->reasons, ElementsAre(OffRouteByDistance));
    application->agrees = true;
    // At 30 s the application is asked again and agrees. In the remaining time up to 145 s there
    // is neither another question nor another rebuild.
    pass(120s);
    EXPECT_EQ(application->reasons.size(), 2U);
    EXPECT_THAT(builder->rebuiltFrom, ElementsAre(at(500, -200)));
}

TEST_F(Rerouting, ChecksAgainFifteenSecondsAfterARefusalWhereverTheWallClockIsSet)
{
    application->agrees = false;
    driveAt(at(500, -200));
    pass(15s);
    EXPECT_THAT(application->reasons, ElementsAre(OffRouteByDistance));
    // The retry is due at 30 s by the steady clock. Setting the wall clock back must not delay it,
    // nor bring it forward to the check at 25 s.
    stepWallClock(-1h);
    pass(10s);
    EXPECT_EQ(application->reasons.size(), 1U);
    pass(5s);
    EXPECT_THAT(application->reasons, ElementsAre(OffRouteByDistance, OffRouteByDistance));
}

/// A rebuild that found no network is asked for again the moment that the network is back, with a new look at the
/// driver; paused, the rerouter asks once it is resumed.
TEST_F(Rerouting, AsksAgainAsSoonAsTheNetworkIsBackAfterARebuildThatFoundNone)
{
    using Testing::ScriptedPhone::Network;
    resume();
    for (const bool pausedMeanwhile : {false, true}) {
        // A new rerouter for each round, because the old one would bring along its waits and the
        // rebuild it had asked for.
        rerouter = vboost::make_shared<SimpleRerouter>(route, application, builder);
        builder->rebuiltFrom.clear();
        Testing::ScriptedPhone::connect(Network::NONE);
        driveAt(at(500, -200));
        pass(15s);
        ASSERT_THAT(builder->rebuiltFrom, ElementsAre(at(500, -200)));
        // The argument says that the failure was for want of a network. With false, the network
        // coming back would not cut the wait short.
        rerouter->onRebuildFailed(true);
        // Only 5 s of the 15 s wait have gone by, and the clock stands still from here on. The
        // second rebuild can thus be due to the network alone.
        pass(5s);
        // Another place than before, so the second rebuild shows whether the latest fix was used.
        driveAt(at(500, -250));
        if (pausedMeanwhile)
            rerouter->onPaused();
        Testing::ScriptedPhone::connect(Network::WIFI);
        runPending();
        if (pausedMeanwhile) {
            EXPECT_EQ(builder->rebuiltFrom.size(), 1U) << "while paused";
            rerouter->onResumed();
        }
        EXPECT_TRUE(runUntil([&] { return builder->rebuiltFrom.size() == 2; })) << pausedMeanwhile;
        EXPECT_THAT(builder->rebuiltFrom, ElementsAre(at(500, -200), at(500, -250))) << pausedMeanwhile;
    }
    // Two rounds with two questions each; the application, unlike the list of rebuilds, is not
    // cleared between them.
    EXPECT_THAT(application->reasons,
                ElementsAre(OffRouteByDistance, OffRouteByDistance, OffRouteByDistance, OffRouteByDistance));
}

TEST_F(Rerouting, RefreshesAgainAsSoonAsTheNetworkIsBackAfterARefreshThatFoundNone)
{
    using Testing::ScriptedPhone::Network;
    resume();
    Testing::ScriptedPhone::connect(Network::NONE);
    // On the route, so the minute that passes leads to a refresh and not to a reroute.
    driveAt(at(500, 0));
    pass(65s);
    ASSERT_THAT(application->reasons, ElementsAre(ForcedUpdate));
    rerouter->onRebuildFailed(true);
    driveAt(at(600, 0));
    Testing::ScriptedPhone::connect(Network::WIFI);
    EXPECT_TRUE(runUntil([&] { return builder->rebuiltFrom.size() == 2; }));
    EXPECT_THAT(application->reasons, ElementsAre(ForcedUpdate, ForcedUpdate));
    EXPECT_THAT(builder->rebuiltFrom, ElementsAre(at(500, 0), at(600, 0)));
}

/// The network came back before the failure was heard, so no change of it follows: the rerouter looks again a second
/// later, and once only, for a transport that finds no network where the platform sees one would be asked every second.
TEST_F(Rerouting, AsksAgainSoonAfterARebuildThatFoundNoNetworkWhenItIsBackAlready)
{
    using Testing::ScriptedPhone::Network;
    resume();
    Testing::ScriptedPhone::connect(Network::NONE);
    driveAt(at(500, -200));
    pass(15s);
    ASSERT_EQ(builder->rebuiltFrom.size(), 1U);
    Testing::ScriptedPhone::connect(Network::WIFI);
    runPending();
    rerouter->onRebuildFailed(true);
    driveAt(at(500, -250));
    advance(1s);
    EXPECT_TRUE(runUntil([&] { return builder->rebuiltFrom.size() == 2; }));
    EXPECT_THAT(builder->rebuiltFrom, ElementsAre(at(500, -200), at(500, -250)));

    // The second failure in a row gets no early retry. After 10 s there is still no new rebuild;
    // the following 10 s take in the moment when the 15 s are over.
    rerouter->onRebuildFailed(true);
    pass(10s);
    EXPECT_EQ(builder->rebuiltFrom.size(), 2U) << "asked again before its wait";
    pass(10s);
    EXPECT_EQ(builder->rebuiltFrom.size(), 3U);
}

/// The router that failed may fail again: the network going and coming back does not cut the wait short.
TEST_F(Rerouting, WaitsFifteenSecondsAfterARebuildThatFailedWithANetwork)
{
    using Testing::ScriptedPhone::Network;
    resume();
    driveAt(at(500, -200));
    pass(15s);
    ASSERT_EQ(builder->rebuiltFrom.size(), 1U);
    rerouter->onRebuildFailed(false);
    Testing::ScriptedPhone::connect(Network::NONE);
    // Run after each change, so that the rerouter hears of the loss and the return separately.
    runPending();
    Testing::ScriptedPhone::connect(Network::WIFI);
    runPending();
    pass(10s);
    EXPECT_EQ(builder->rebuiltFrom.size(), 1U);
    pass(5s);
    EXPECT_EQ(builder->rebuiltFrom.size(), 2U);
}

TEST_F(Rerouting, RefreshesAfterAMinuteAtTheFirstPreciseFix)
{
    // 200 m off the route, but with an accuracy just beyond 70. The fix is not used, so it causes
    // neither a reroute nor, once the minute is over, a refresh.
    driveAt(at(500, -200), 70.1F);
    pass(65s);
    EXPECT_THAT(application->reasons, ElementsAre());
    // No time passes between these fixes. The overdue refresh comes with the first usable fix
    // itself, and the second does not ask for another.
    driveAt(at(600, 0));
    driveAt(at(700, 0));
    EXPECT_THAT(application->reasons, ElementsAre(ForcedUpdate));
    EXPECT_THAT(builder->rebuiltFrom, ElementsAre(at(600, 0)));
}

TEST_F(Rerouting, SeesArrivalOnlyWhenLittleOfTheRouteIsLeftAndNotWhilePaused)
{
    // The start is some 32 m from the finish as the crow flies, but nearly the whole route is
    // still ahead, so this must not count as arrival.
    driveAt(at(10, 0));
    pass(10s);
    // On the last leg, with less than 30 m to go. The pause must hold back the arrival, and
    // resuming must let it through.
    driveAt(at(20, 50));
    rerouter->onPaused();
    pass(10s);
    EXPECT_EQ(builder->resets, 0);
    rerouter->onResumed();
    pass(20s);
    EXPECT_EQ(builder->resets, 1);
}

TEST_F(Rerouting, RunsOnlyWhileEveryConditionHolds)
{
    // The service makes a rerouter of its own for the same builder. The fixture's one is dropped
    // so that the resets counted below come from the service alone.
    rerouter.reset();
    RerouteRezoomService service(*builder);
    service.setRerouterDelegate(application);
    // Each entry switches one condition on or off and leaves the others alone. The test turns all
    // of them on, then turns them off and on again one at a time.
    const std::function<void(bool)> conditions[] = {
        [&](bool on) { service.onRouteUpdated(on ? route : nullptr, true); },
        [&](bool on) { service.onRouteUpdated(route, on); },
        [&](bool on) { service.onRouteVisibilityChanged(on); },
        [&](bool on) { service.onAutoRerouteSettingChanged(on); },
        [&](bool on) { service.onAutoRerouteMetaInformationChanged(on); },
        [&](bool on) { on ? service.resume() : service.pause(); },
    };
    for (const auto& set : conditions)
        set(true);
    resume();
    for (const auto& set : conditions) {
        // Taking the route away and giving it back starts guidance afresh, so that the arrival
        // seen for the previous condition does not prevent another one.
        service.onRouteUpdated(nullptr, false);
        service.onRouteUpdated(route, true);
        const int before = builder->resets;
        for (const bool on : {false, true}) {
            set(on);
            // The fix is close to the finish, so guidance that runs resets the route within one
            // tick. With the condition off there must be no reset, with it on exactly one. Ending
            // on true also restores the condition for the next round.
            Testing::ScriptedPhone::reportFix(double{at(20, 50).lat}, double{at(20, 50).lon}, 0);
            pass(5s);
            EXPECT_EQ(builder->resets - before, on ? 1 : 0) << "condition " << &set - conditions;
        }
    }
}

} // namespace
