/*
 * Runs the shared LocationManager against a scripted phone and a test service, with the clock
 * stopped so that time moves only when a test advances it. Satellite fixes, lost reception, scans
 * and simulator events go in through the phone or the event queue; results are read from a
 * recording listener and from the requests that the service saw. The fixture already takes in one
 * network fix, so fix counts in the tests start from 1.
 */
#include "common/src/location/LocationManager.h"

#include "common/src/location/LocationProviderGPS.h"
#include "common/src/network/NetworkManager.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

namespace Location {
namespace {

using namespace std::chrono_literals;
namespace Phone = Testing::ScriptedPhone;
using testing::ElementsAre;
using Testing::Fault;

constexpr const char* POSITIONING = "cellid/cellid_location/";
constexpr auto COARSE = LocationPrecision::COARSE;
constexpr auto FINE = LocationPrecision::FINE;

// Stores the fix before running whenCalled, which lets a test change the listeners in the middle
// of a notification.
struct Listener final : LocationListener {
    void onLocationChanged(LocationManager*, const Location& fix) override
    {
        fixes.push_back(fix);
        // Calling an empty std::function would throw.
        if (whenCalled)
            whenCalled();
    }

    void onLocationPrecisionChanged(LocationManager*, LocationPrecision, LocationPrecision current) override
    {
        precisions.push_back(current);
    }

    std::vector<Location> fixes;
    std::vector<LocationPrecision> precisions;
    std::function<void()> whenCalled;
};

/// Starts with the first network fix taken in, and the next request 15 seconds away.
class LocationManagerTest : public Testing::ServiceTest {
public:
    // The phone's readings must be set before connecting, as the first request carries them, and
    // the listener must be added before the first fix arrives.
    LocationManagerTest()
    {
        stopClock();
        Phone::setCell(-2, 301, "25&01", "260");
        Phone::setSignalStrength(-67);
        Phone::setAccessPoints({{"00:1a:2B:3c:4d:5e", "Cafe", -40}, {"a&b", "", -80}});
        manager.addLocationListener(&listener);
        EXPECT_FALSE(Phone::isGpsOn());
        session.connect(*this);
        EXPECT_TRUE(runUntilFixes(1));
    }

    // The manager is shared and outlives the fixture, so it must let go of the listener before
    // that member is destroyed.
    ~LocationManagerTest() override { manager.removeLocationListener(&listener); }

    bool runUntilFixes(size_t count)
    {
        // Waits for the exact count; if fixes overshoot it, the condition no longer comes true.
        return runUntil([&] { return listener.fixes.size() == count; });
    }

    void satelliteFix()
    {
        Phone::reportFix(52.001, 20.001);
        // Handles the queued event before returning, so callers can check the outcome at once.
        runPending();
    }

    /// Every network cycle begins with a scan, which shows at once whereas a request would take real time.
    bool cycleStartsWithin(Pal::Nanoseconds duration)
    {
        // A stalled scan stays waiting and can be counted. It is still waiting after the stall is
        // lifted, which the pausing test uses. The call moves the clock even when it returns
        // false.
        Phone::stallScans(true);
        advance(duration);
        Phone::stallScans(false);
        return Phone::waitingScans() > 0;
    }

    Testing::Session session{service};
    LocationManager& manager = *LocationManager::getInstance();
    Listener listener;
};

TEST_F(LocationManagerTest, TheNetworkIsAskedEveryFifteenSecondsUntilTheFirstSatelliteFix)
{
    // Access point addresses lose their colons but keep their case, text is percent-encoded, and
    // the cell id -2 is sent as unsigned: 2^32 - 2 = 4294967294.
    EXPECT_THAT(service.requests(POSITIONING).at(0).target,
                testing::EndsWith("&wifinetworks=001a2B3c4d5e:-40,a%26b:-80"
                                  "&lac=301&cellid=4294967294&operatorid=25%2601&countrycode=260&signalstrength=-67"));
    const Location fix = manager.getLastLocation();
    EXPECT_NEAR(fix.latitude, 52, 1e-4);
    EXPECT_EQ(fix.accuracy, 80);
    EXPECT_EQ(fix.precision, COARSE);
    EXPECT_EQ(manager.getPrecision(), LocationPrecision::NONE) << "the satellites count as available";

    // One millisecond short of the period; the advance below completes it.
    EXPECT_FALSE(cycleStartsWithin(14999ms));
    // Set before the tick, because the scan happens then. Without access points the accuracy falls
    // from 80 to about 600.
    Phone::setAccessPoints({});
    advance(1ms);
    ASSERT_TRUE(runUntilFixes(2));
    EXPECT_NEAR(listener.fixes[1].accuracy, 600, 10);

    satelliteFix();
    EXPECT_EQ(manager.getLastLocation().precision, FINE);
    // Longer than a whole period, so the satellite fix must have stopped the network cycle.
    EXPECT_FALSE(cycleStartsWithin(16s));
    EXPECT_EQ(service.requestCount(POSITIONING), 2);
}

TEST_F(LocationManagerTest, TheNetworkStandsInWhileTheSatellitesAreLost)
{
    satelliteFix();
    Phone::reportGpsAvailable(false);
    // The clock has not moved since the loss, so the network is asked at once rather than at the
    // next tick.
    ASSERT_TRUE(runUntilFixes(3));

    // Availability alone does not restore FINE; that takes an actual fix.
    Phone::reportGpsAvailable(true);
    runPending();
    EXPECT_EQ(manager.getPrecision(), COARSE);
    satelliteFix();
    EXPECT_THAT(listener.precisions, ElementsAre(FINE, COARSE, FINE));
    EXPECT_FALSE(cycleStartsWithin(16s));
}

TEST_F(LocationManagerTest, PausingStopsBothSourcesAndResumingStartsThem)
{
    // Leaves a scan waiting, so that pausing has something to cancel.
    ASSERT_TRUE(cycleStartsWithin(15s));
    pause();
    EXPECT_FALSE(Phone::isGpsOn());
    EXPECT_EQ(Phone::waitingScans(), 0);

    // Events that still arrive during the pause must neither count as fixes nor wake the network.
    satelliteFix();
    Phone::reportGpsAvailable(false);
    EXPECT_FALSE(cycleStartsWithin(16s));
    EXPECT_EQ(listener.fixes.size(), 1);

    resume();
    EXPECT_TRUE(Phone::isGpsOn());
    EXPECT_TRUE(runUntilFixes(2));
}

TEST_F(LocationManagerTest, ASatelliteProviderThatGoesTurnsTheReceiverOff)
{
    // Turns off the manager's own use of the receiver, so that the provider below is the only one
    // holding it on. It goes out of scope while still enabled.
    pause();
    {
        LocationProviderGPS another(manager);
        another.enable();
        EXPECT_TRUE(Phone::isGpsOn());
    }
    EXPECT_FALSE(Phone::isGpsOn());
}

TEST_F(LocationManagerTest, BadRepliesGiveNoFixAndTheNextTickAsksAgain)
{
    const auto network = [] { return Network::NetworkManager::getInstance()->getNetworkActivityStatus(); };
    for (const Fault& fault : {Fault::reply(200, "<error code='0'/>"), Fault::reply(200, "<location/>"),
                               Fault::garbage(), Fault::status(404), Fault::cutBody(60)}) {
        service.script(POSITIONING, fault);
        const int asked = service.requestCount(POSITIONING);
        advance(15s);
        ASSERT_TRUE(runUntilRequests(POSITIONING, asked + 1));
        // An idle network means that the bad reply has been dealt with. Checking the fixes right
        // after the request arrived would prove nothing.
        ASSERT_TRUE(runUntil([&] { return network() == Network::NetworkManager::NETWORK_IDLE; }));
        EXPECT_EQ(listener.fixes.size(), 1);
        service.clearFaults(POSITIONING);
    }
    // With the faults cleared, the next tick succeeds, so failures have not stopped the cycle.
    advance(15s);
    EXPECT_TRUE(runUntil([&] { return listener.fixes.size() > 1; }));
}

TEST_F(LocationManagerTest, ListenersCountTheirRegistrationsAndMayRemoveEachOther)
{
    auto doomed = std::make_unique<Listener>();
    Listener twice;
    for (Listener* each : {doomed.get(), &twice, &twice})
        manager.addLocationListener(each);
    // Destroys another listener during the notification; the manager must not touch it afterwards.
    // The hook stays set, so the second fix runs it again with a null pointer.
    listener.whenCalled = [&] {
        manager.removeLocationListener(doomed.get());
        doomed.reset();
    };
    satelliteFix();
    // Registered twice, it hears one fix twice. After one removal it hears the next fix once,
    // making 3.
    EXPECT_EQ(twice.fixes.size(), 2);

    manager.removeLocationListener(&twice);
    satelliteFix();
    EXPECT_EQ(twice.fixes.size(), 3);
    // The last registration must go before this local object does.
    manager.removeLocationListener(&twice);
}

struct Player final : Simulator::AbstractSimulator {
    bool isPlayingGpsEvents() const override { return playing; }
    bool isRecordingGpsEvents() const override { return true; }
    void onGpsLocationUpdated(float latitude, float, float, float, float, float, int) override
    {
        recorded.push_back(latitude);
    }

    bool playing = true;
    std::vector<float> recorded;
};

TEST_F(LocationManagerTest, SimulatedFixesCountOnlyWithASimulatorAndReplaceRealOnesWhileItPlays)
{
    // The special timestamp marks the event as simulated; its latitude of 10 tells it apart from
    // the real 52.001.
    const auto simulatedFix = [&] {
        KDEvent* event = Pal::createEvent(KD_EVENT_GPS_FIX_VRL, nullptr, LocationProviderGPS::SIMULATED_TIMESTAMP);
        Pal::setPayload(*event, std::make_unique<KDGpsFixVRL>(KDGpsFixVRL{10, 20, 5, 90, 25, 0, 2}));
        kdPostEvent(event);
        runPending();
    };
    // Without a simulator the event is dropped, and the count stays at the fixture's 1.
    simulatedFix();
    EXPECT_EQ(listener.fixes.size(), 1);

    Player player;
    manager.setSimulator(&player);
    // Ignored while the simulator plays: it is neither passed to listeners nor recorded.
    satelliteFix();
    simulatedFix();
    EXPECT_EQ(manager.getLastLocation().time, -1);
    player.playing = false;
    satelliteFix();
    // The simulated fix and the real one sent after playing stopped. With the fixture's own, that
    // makes three fixes for the listener.
    EXPECT_THAT(player.recorded, ElementsAre(10, 52.001F));
    EXPECT_EQ(listener.fixes.size(), 3);
    // The manager outlives the local player, so the pointer is withdrawn first.
    manager.setSimulator(nullptr);
}

} // namespace
} // namespace Location
