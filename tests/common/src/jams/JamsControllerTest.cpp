/*
 * Drives the jams controller frame by frame against a scripted service, with a clock that the
 * tests move by hand. A frame is a camera position and an update(); it may start a request, whose
 * reply is decoded on a worker and reaches the controller on the main thread, so tests wait with
 * runUntil() before they look at the result. Styles come first, because the jams request waits for
 * them. The tests script replies and faults before start() builds the controller, then count
 * requests and compare jams pointers to see what was asked for again and what was reused.
 */
#include "common/src/jams/JamsController.h"

#include "common/src/jams/JamsRequest.h"
#include "common/src/map/overlay/SurfaceOverlayController.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/render/ResourceManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/jams/JamsFixtures.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using namespace Testing;
using namespace std::chrono_literals;
using testing::ElementsAre;
using Area = Orvik::ArealManager::Area;

constexpr const char* STYLES = "trafficget/tjamstyles.gz";
constexpr const char* JAMS = "trafficget/jamsvec";

/// On the equator, where 100 km are 5,358,659 units.
constexpr Vertex2i HOME{1 << 30, 1 << 30};

TEST(Area, WidensByHalfItsSizeUpToTheEdgesOfTheWorld)
{
    // The area is 200 by 100, so each side moves out by 100 or 50.
    EXPECT_EQ((Area{{100, 100}, {300, 200}}.widened()), (Area{{0, 50}, {400, 250}}));
    // Half the size is 50. The left edge would be -40 and stops at 0; the upper end would pass
    // INT_MAX, where a plain int addition overflows, and stops there.
    EXPECT_EQ((Area{{10, INT_MAX - 119}, {110, INT_MAX - 19}}.widened()), (Area{{0, INT_MAX - 169}, {160, INT_MAX}}));
    EXPECT_EQ((Area{{0, 0}, {INT_MAX, INT_MAX}}.widened()), (Area{{0, 0}, {INT_MAX, INT_MAX}}));
    // The result is the largest area around the point that stays inside the old one. The nearest
    // edges are 50 away in x and 20 in y, which gives 100 to 200 and 160 to 200.
    EXPECT_EQ((Area{{100, 100}, {300, 200}}.centredOn({150, 180})), (Area{{100, 160}, {200, 200}}));
}

// Keeps the reports in the order in which they came, with the color as a number, so that a test
// can compare a whole sequence at once.
struct InformerLog final : Maps::JamsController::InformerChangedListener {
    using Entry = std::tuple<bool, int, int>;

    void onInformerChanged(bool shown, Jams::InformerColor color, int value) override
    {
        entries.emplace_back(shown, static_cast<int>(color), value);
    }

    std::vector<Entry> entries;
};

class JamsControllerTest : public OnlineTest {
protected:
    JamsControllerTest()
    {
        // From here on time passes when a test calls advance(), which lets the tests check a wait
        // to the millisecond.
        stopClock();
        session.settings.hd.set(false);
        session.settings.jamsVisible.set(true);
        camera.getFlipSwitch().switchTo(Switch::State::ON, true);
        // The distances in pixels in the tests rest on this size: the view reaches 100 pixels to
        // the left and right of its centre and 50 up and down.
        camera.setSize(200, 100);
    }

    // Kept out of the constructor so that a test can script the service before the controller
    // exists. look() and load() need it to have run.
    void start()
    {
        controller.emplace(camera, session.settings,
                           vboost::make_shared<Overlay::SurfaceOverlayController>(camera, resources),
                           [] { return false; });
        controller->getInformerListeners().add(informer);
    }

    /// Some pixels east of home.
    void aim(int zoom, int pixelsEast = 0)
    {
        camera.setZoom(static_cast<float>(zoom));
        // One pixel is 2 to the power of (23 - zoom) units: 128 at zoom 16, 256 at zoom 15.
        camera.setPosition(HOME + Vertex2i(pixelsEast << (23 - zoom), 0));
        camera.constructTransform();
    }

    /// The same, and one frame.
    void look(int zoom, int pixelsEast = 0)
    {
        aim(zoom, pixelsEast);
        controller->update();
    }

    /// The same, and another frame once new jams have come.
    void load(int zoom, int pixelsEast = 0)
    {
        // New jams are told from old ones by their pointer. The view must therefore be one that
        // causes a request, or the wait below cannot succeed.
        const auto before = controller->getJams(zoom);
        look(zoom, pixelsEast);
        ASSERT_TRUE(runUntil([&] {
            const auto jams = controller->getJams(zoom);
            return jams && jams != before;
        }));
        controller->update();
    }

    void serve(const JamsMessage& message) { service.answer(JAMS, message.SerializeAsString()); }

    /// Sets the wall clock back an hour; the level at home must be asked for again just when the wait is over.
    void expectAskedForAgainAfter(Pal::Nanoseconds wait)
    {
        // The first look comes one millisecond early and must stay silent, the second comes on
        // time. A wait measured by the wall clock would last an hour longer.
        const int before = service.requestCount(JAMS);
        stepWallClock(-1h);
        advance(wait - 1ms);
        look(16);
        EXPECT_EQ(service.requestCount(JAMS), before);
        advance(1ms);
        load(16);
        EXPECT_EQ(service.requestCount(JAMS), before + 1);
    }

    Camera camera{session.settings};
    Render::ResourceManager resources;
    vboost::shared_ptr<InformerLog> informer = vboost::make_shared<InformerLog>();
    // Declared after the camera and the resources it is built with, so that it is destroyed before
    // them.
    std::optional<Maps::JamsController> controller;
};

TEST_F(JamsControllerTest, TheRequestWaitsForTheStylesAndAsksForTwiceTheView)
{
    const Fault stall = Fault::stall();
    service.script(STYLES, stall);
    start();
    look(16);
    // The styles request is now held by the service, so a jams request sent without waiting for it
    // would show in the count.
    ASSERT_TRUE(runUntil([&] { return stall.waiting() == 1; }));
    EXPECT_EQ(service.requestCount(JAMS), 0);

    stall.release();
    ASSERT_TRUE(runUntil([&] { return controller->getJams(16) != nullptr; }));
    const SeenRequest request = service.requests(JAMS).at(0);
    EXPECT_EQ(request.parameter("zoom"), "16");
    // Twice the view is 400 by 200 pixels, so it reaches 200 pixels to the left of home and 100
    // below it, at 128 units each. The tolerance is two pixels.
    EXPECT_NEAR(std::stoi(request.parameter("tl_x")), HOME.x - 200 * 128, 256);
    EXPECT_NEAR(std::stoi(request.parameter("br_y")), HOME.y + 100 * 128, 256);
}

TEST_F(JamsControllerTest, AUrlOfAnyLengthIsSentWhole)
{
    std::string uuid;
    // Adds ten digits at a time and ends at exactly 200.
    while (uuid.size() < 200)
        uuid += "0123456789";
    Startup::StartupData::getInstance()->setUuid(uuid);
    const JamsStyles styles;
    const Network::Requests::JamsRequest request({100, -200}, {300, 400}, 12, /*hd=*/true, styles, {});
    EXPECT_EQ(request.issueRequest()->getUrl(), service.url(JAMS) + "?uuid=" + uuid +
                                                    "&zoom=12&tl_x=100&tl_y=-200&br_x=300&br_y=400"
                                                    "&packetid=244517236&ver=2&betajams&binary=2&gzip&scalefactor=2.0");
}

/// Its replies need no decoding and never expire.
struct PlainLevel final : Orvik::ArealManager::Level {
    Tasking::Task::SharedPtr createLoadTask() override { return {}; }
};

struct PlainManager final : Orvik::SingleArealManager {
    using SingleArealManager::SingleArealManager;

    // Any request will do for the manager, so this one borrows the styles request. The callback
    // tells the level whether a body came, which ends its busy state.
    vboost::shared_ptr<Network::NetworkTask> createCurrentRequest() override
    {
        ++requests;
        return vboost::make_shared<Network::Requests::JamsStylesRequest>(
            /*hd=*/false, [this](const auto& body) { getCurrentLevel().onRequestCompleted(body.has_value()); });
    }

    int requests = 0;
};

TEST_F(JamsControllerTest, ASingleLevelServesEveryZoomThatItsAreaCovers)
{
    const auto level = vboost::make_shared<PlainLevel>();
    PlainManager manager(camera, level);
    // Returns the total so far, so an unchanged number means that the frame asked for nothing.
    const auto requestsAfterFrame = [&](int zoom, bool extend) {
        aim(zoom);
        manager.updateView(extend);
        return manager.requests;
    };
    EXPECT_EQ(requestsAfterFrame(15, /*extend=*/false), 1);
    // Without the extension the area is the view itself: 100 pixels to the right of home, at 256
    // units each.
    EXPECT_NEAR(level->getArea().max.x, HOME.x + 100 * 256, 512);
    // The view at zoom 10 is far larger than the loaded area, but a level with a request under way
    // does not start another.
    EXPECT_EQ(requestsAfterFrame(10, true), 1) << "the level is busy";

    ASSERT_TRUE(runUntil([&] { return level->wasLoadedWithin(1s); }));
    advance(1h);
    // The view at zoom 16 covers half the width of the one at zoom 15 and lies inside its area. An
    // hour makes no difference, as this level does not expire.
    EXPECT_EQ(requestsAfterFrame(16, true), 1);
    manager.invalidate();
    EXPECT_EQ(requestsAfterFrame(16, true), 2);
}

TEST_F(JamsControllerTest, HdLinesWidenWithTheDensityOfTheScreen)
{
    callHost("phone/Display", "setDpi", "(I)V", 320);
    JamsMessage message = emptyJams();
    addTrack(message, 1, {{5000, 5000}, {6000, 5000}});
    // Decoded directly, without controller or service, so that nothing but the density and the hd
    // flag bears on the width of the line.
    const auto jams = decodeJams(IO::asBytes(message.SerializeAsString()), {}, 16, jamsStyles(), /*hd=*/true);
    ASSERT_NE(jams, nullptr);

    RecordingContext context;
    ASSERT_TRUE(jams->drawTile({0, 0}, {0, 0}, {128, 128}, context, /*night=*/false));
    EXPECT_EQ(context.strokes.at(0).width, 12);
}

TEST_F(JamsControllerTest, JamsThatUnpackBeyondTheirCapAreNotShown)
{
    // Readers skip a field that they do not know. This one, number 1000 (the tag bytes C2 3E) with a length of four
    // bytes, pads the message to the size wanted; `gzip -9` packs it.
    constexpr size_t PADDING_HEAD_BYTES = 6;
    const auto packedToSize = [](size_t size) {
        std::string message = emptyJams().SerializeAsString();
        size_t length = size - message.size() - PADDING_HEAD_BYTES;
        message += "\xC2\x3E";
        // Writes the length in groups of seven bits, the lowest first, with the high bit set on
        // all but the last byte. A length of 300 becomes AC 82 80 00. The number of bytes stays at
        // four even for small values, so the size of the head is known beforehand.
        for (int byte = 0; byte < 4; ++byte, length >>= 7)
            message += static_cast<char>((length & 0x7F) | (byte < 3 ? 0x80 : 0));
        // The message now includes the head, so the zeros bring it to exactly the size asked for
        // and match the length written above.
        return throughGzipTool("-9", message + std::string(size - message.size(), '\0'));
    };
    const size_t cap = Network::Requests::TrafficRequest::REPLY_CAP.bytes;
    const LogCapture log;
    // The packed reply is much smaller than the cap. What is refused is the size after unpacking,
    // one byte too many.
    service.answer(JAMS, packedToSize(cap + 1));
    start();
    look(16);
    ASSERT_TRUE(runUntil([&] { return log.contains("Could not init jams"); }));
    EXPECT_TRUE(log.contains("SizeCap::admits()[jams reply of"));
    EXPECT_EQ(controller->getJams(16), nullptr);

    // The failed decoding logs on the worker, and the level stays busy until its end reaches the main thread. After
    // that it waits a second.
    service.answer(JAMS, packedToSize(cap));
    // The moment at which the failed level starts its wait is not known here, so the clock moves
    // in small steps with a frame after each.
    ASSERT_TRUE(runUntil([&] {
        advance(100ms);
        controller->update();
        return controller->getJams(16) != nullptr;
    }));
}

TEST_F(JamsControllerTest, OnlyLeavingTheAreaAZoomChangeOrExpiryAsksAgain)
{
    serve(emptyJams());
    start();
    load(16);
    // The area reaches 200 pixels from home and the view 100 from its centre, so a move by 95
    // stays inside and the one by 105 further down does not.
    look(16, 95);
    load(15);
    look(16, -95);
    // At exactly 60 seconds the jams still count as fresh. The three requests are the first loads
    // of zooms 16, 15 and 14.
    advance(60s);
    look(16);
    load(14);
    EXPECT_EQ(service.requestCount(JAMS), 3);

    // One millisecond later zoom 16 has expired, which makes the fourth request. Leaving the area
    // makes the fifth. The jams of zoom 14 had expired too, and after invalidate() they are asked
    // for as the sixth.
    advance(1ms);
    load(16);
    load(16, 105);
    controller->invalidate();
    load(14);
    EXPECT_EQ(service.requestCount(JAMS), 6);

    // Jams older than 60 seconds are asked for again but may stay on show. After 300 seconds they
    // are withheld altogether.
    advance(300s + 1ms);
    EXPECT_EQ(controller->getJams(14), nullptr);
}

TEST_F(JamsControllerTest, JamsExpireAndAreHiddenOnTimeWhereverTheWallClockIsSet)
{
    serve(emptyJams());
    start();
    load(16);
    expectAskedForAgainAfter(60s + 1ms);

    // The call above has just loaded new jams, so the 300 seconds count from here, again with the
    // wall clock an hour back.
    stepWallClock(-1h);
    advance(300s + 1ms);
    EXPECT_EQ(controller->getJams(16), nullptr);
}

TEST_F(JamsControllerTest, EarlierJamsComeBackAtOnceWhileTheyAreFreshAndAmongTheLastTen)
{
    serve(emptyJams());
    start();
    std::vector<vboost::shared_ptr<const Jams>> seen;
    // The places are 1000 pixels apart, well beyond an area's reach of 200, so each needs its own
    // request. Eleven loads are one more than the ten that are kept.
    for (int place = 0; place <= 10; ++place) {
        load(16, 1000 * place);
        seen.push_back(controller->getJams(16));
    }
    const auto shownAtOnce = [&](int place) {
        look(16, 1000 * place);
        const auto jams = controller->getJams(16);
        // Waiting for the new jams also leaves the level free, so that the next place can be
        // looked at without a request still under way.
        EXPECT_TRUE(runUntil([&] { return controller->getJams(16) != jams; })) << "it is requested all the same";
        return jams;
    };
    // The jams of place 0 have been pushed out, so those of the last place stay until the new ones
    // arrive.
    EXPECT_EQ(shownAtOnce(0), seen[10]);
    EXPECT_EQ(shownAtOnce(5), seen[5]);
    advance(300s);
    // Place 7 would still be among the last ten, but its jams are now too old to come back.
    EXPECT_NE(shownAtOnce(7), seen[7]);
}

TEST_F(JamsControllerTest, TheNearestInformerWithinReachIsReportedOncePerChange)
{
    JamsMessage message = emptyJams();
    // From home to this corner is 3 * 2^30 units, more than an int holds. A distance that
    // overflowed could make this informer look the nearest.
    addInformer(message, {INT_MIN, INT_MIN}, 1, 1);
    // This informer and the next are equally far from home, just within 100 km, and the one added
    // first is reported.
    addInformer(message, HOME + Vertex2i(0, 5'350'000), 7, 1);
    addInformer(message, HOME - Vertex2i(0, 5'350'000), 2, 3);
    serve(message);
    start();
    const auto reported = [this] { return std::exchange(informer->entries, {}); };
    using Entry = InformerLog::Entry;

    load(12);
    // A second frame at the same place must not repeat the report.
    look(12);
    EXPECT_THAT(reported(), ElementsAre(Entry(true, 4, 7)));
    service.clearFaults(JAMS);
    // From now on new levels get no reply, so what is reported comes from the jams of zoom 12.
    service.script(JAMS, Fault::stall());
    look(7);
    EXPECT_THAT(reported(), ElementsAre()) << "another zoom's informers stand in";
    look(6);
    look(12);
    // At zoom 12 a pixel is 2048 units, so this is 409,600 units to the east. The informers are
    // then about 5,365,700 units away, just out of reach, and the report falls back to color 1 and
    // value -1.
    look(12, 200);
    look(12);
    EXPECT_THAT(reported(), ElementsAre(Entry(true, 1, -1), Entry(true, 4, 7), Entry(true, 1, -1), Entry(true, 4, 7)));

    session.settings.jamsVisible.set(false);
    // Hiding repeats the last report with shown set to false. When the jams are shown again after
    // this time, the old informer is not brought back. No frame comes in between, so both reports
    // follow from the setting itself.
    advance(121s);
    session.settings.jamsVisible.set(true);
    EXPECT_THAT(reported(), ElementsAre(Entry(false, 4, 7), Entry(true, 0, -1)));
}

TEST_F(JamsControllerTest, StylesThatFailAreAskedForAgainAfterASecondAndThenTwoSeconds)
{
    const LogCapture log;
    service.script(STYLES, Fault::status(404), 1);
    // This reply arrives with status 200 and fails on its content, which must count as a failure
    // like the 404 before it.
    service.script(STYLES, Fault::reply(200, "<html>Sign in to this network</html>"), 1);
    const auto idle = [] {
        return Network::NetworkManager::getInstance()->getNetworkActivityStatus() ==
               Network::NetworkManager::NETWORK_IDLE;
    };
    start();
    look(16);
    // The request is counted before its reply is dealt with. Waiting for an idle network as well
    // makes sure that the failure is known and its wait has begun before the clock moves.
    ASSERT_TRUE(runUntil([&] { return service.requestCount(STYLES) == 1 && idle(); }));
    advance(999ms);
    EXPECT_EQ(service.requestCount(STYLES), 1);
    advance(1ms);
    ASSERT_TRUE(runUntil([&] { return log.contains("not a styles document"); }));
    // The second wait is twice as long and is tried at its last millisecond too.
    advance(1999ms);
    EXPECT_EQ(service.requestCount(STYLES), 2);
    advance(1ms);
    EXPECT_TRUE(runUntil([&] { return controller->getJams(16) != nullptr; }));
}

TEST_F(JamsControllerTest, AFailedLevelIsAskedForAgainAfterItsWaitWhereverTheWallClockIsSet)
{
    // A 404 is not retried by the request itself, so the level fails at once and waits a second.
    service.script(JAMS, Fault::status(404), 1);
    start();
    look(16);
    ASSERT_TRUE(runUntil([&] {
        return service.requestCount(JAMS) == 1 && Network::NetworkManager::getInstance()->getNetworkActivityStatus() ==
                                                      Network::NetworkManager::NETWORK_IDLE;
    }));
    // The clock stands still since the failure, so the full second is still to come.
    expectAskedForAgainAfter(1s);
}

TEST_F(JamsControllerTest, TheStylesRetryAndAStalledLevelsWindowKeepTheirTimeWhenTheWallClockIsSetBack)
{
    // The styles fail once and wait a second; the level's first request then stalls through its 30 s window.
    service.script(STYLES, Fault::status(404), 1);
    const Fault stall = Fault::stall();
    service.script(JAMS, stall, 1);
    start();
    look(16);
    ASSERT_TRUE(runUntil([&] {
        return service.requestCount(STYLES) == 1 &&
               Network::NetworkManager::getInstance()->getNetworkActivityStatus() ==
                   Network::NetworkManager::NETWORK_IDLE;
    }));
    // Set back while the styles wait for their retry, and again below while the level's request is
    // stalled, so both times are tested on their own.
    stepWallClock(-1h);
    advance(999ms);
    EXPECT_EQ(service.requestCount(STYLES), 1);
    advance(1ms);
    ASSERT_TRUE(runUntil([&] { return stall.waiting() == 1; }));

    stepWallClock(-1h);
    advance(30s - 1ms);
    EXPECT_EQ(service.requestCount(JAMS), 1);
    // The request times out, and its retry comes a second later.
    advance(1ms);
    // A separate step, because the second until the retry starts to count when the timeout has
    // been dealt with.
    advance(1s);
    EXPECT_TRUE(runUntil([&] { return controller->getJams(16) != nullptr; }));
    EXPECT_EQ(service.requestCount(JAMS), 2);
    // The first connection was held until here, so the jams above came from the second request.
    stall.release();
}

TEST_F(JamsControllerTest, AReplyThatMeetsNewStylesStillLoadingIsRequestedAgain)
{
    const LogCapture log;
    const Fault jams = Fault::stall();
    const Fault styles = Fault::stall();
    service.script(JAMS, jams);
    start();
    look(16);
    ASSERT_TRUE(runUntil([&] { return jams.waiting() == 1; }));
    // The first styles have arrived by now, since the jams request waits for them. This stall
    // therefore meets the request that the change to hd sets off.
    service.script(STYLES, styles);
    session.settings.hd.set(true);
    // The reply to the old request arrives while no styles are ready to decode it with.
    jams.release();
    ASSERT_TRUE(runUntil([&] { return log.contains("Could not init jams"); }));

    styles.release();
    ASSERT_TRUE(runUntil([&] {
        advance(100ms);
        controller->update();
        return controller->getJams(16) != nullptr;
    }));
    // Both last requests carry the new scale, so the jams on show belong to the styles they are
    // drawn with.
    EXPECT_EQ(service.requests(STYLES).back().parameter("scalefactor"), "2.0");
    EXPECT_EQ(service.requests(JAMS).back().parameter("scalefactor"), "2.0");
}

} // namespace
