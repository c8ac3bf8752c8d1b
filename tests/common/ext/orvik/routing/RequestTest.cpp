/*
 * Drives route requests and their controller against a scripted router, checking the URLs sent,
 * which failures are retried and how guidance asks for a new route. The fixture starts the
 * controller with a Handler that counts finished builds and keeps the last error, and the tests
 * wait on those two values through runUntil. A fault is queued for PATH before the request it
 * should hit, and the service's request log then shows what went out.
 */
#include "common/ext/orvik/routing/RouteController.h"
#include "common/src/tasking/FunctionTask.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvik::Routing;
using testing::ContainsRegex;
using Testing::Fault;

constexpr const char* PATH = "router/route_builder";
constexpr LatLon START{52, 20};
// The offsets from START are 1/256 and 1/128 of a degree, which a float holds exactly, so the
// printed form is predictable: 52.00390625 appears as 52.003906 and 20.0078125 as 20.007812.
constexpr LatLon END{52.00390625F, 20.0078125F};

struct Handler : RouteBuildEventHandler {
    void onRouteRequestFinished(const Routes&, vboost::shared_ptr<RouteBuildParams>) override { ++builds; }
    void onRouteRestored(const Routes&, vboost::shared_ptr<RouteBuildParams>) override {}

    void onRouteRequestFailed(vboost::shared_ptr<RouteRequest>, RouteRequestDelegate::RouteBuildingError why) override
    {
        error = why;
    }

    int builds = 0;
    std::optional<int> error;
};

class RouteRequests : public Testing::OnlineTest {
protected:
    // The handler and controller have default initialisers, so both exist before this body runs,
    // although they are declared further down.
    RouteRequests() { controller->startRouting(handler, "/data/"); }

    void build(unsigned routeCount)
    {
        // The count is taken before the request, so the helper works for a first build and for
        // later ones. A fatal assertion here leaves only this helper, and the calling test goes
        // on.
        const int before = handler->builds;
        controller->buildRoute(vboost::make_shared<RouteBuildParams>(
            RouteBuildParams{.startPoint = START, .endPoint = END, .routeCount = routeCount}));
        ASSERT_TRUE(runUntil([&] { return handler->builds > before; }));
    }

    const vboost::shared_ptr<Handler> handler = vboost::make_shared<Handler>();
    const vboost::shared_ptr<RouteController> controller = vboost::make_shared<RouteController>(false);
};

TEST_F(RouteRequests, CarryTheirSettingsInEachFormOfTheUrl)
{
    RouteRequest request(START, END, ROUTE_TYPE_VEHICLE, nullptr, 2);
    request.setIncludesTraffic(false);
    // A course beyond a full turn is wrapped: 370 - 360 gives the dir=10 expected below.
    request.setCourse(370);
    request.setSuppressBlocked(false);
    request.setAddPointsOnTileEdge(9);
    // This form sends whole world units, 2^31 to the full circle: longitude 20 becomes 200 / 360 *
    // 2^31, about 1193046471, hence the 1193 and six more digits. The other two forms send
    // degrees.
    EXPECT_THAT(request.getVehicleRouteNewURL(),
                ContainsRegex("&mode=0&dir=10&point1=1193[0-9]{6},[0-9]+&.*&suppress_blocked=0&.*&div=9&multi=2&"));
    EXPECT_THAT(request.getPublicTransportRouteURL(),
                ContainsRegex("mode=1&type=public_transport&point1=52.000000,20.000000&.*&jams=0&"));
    EXPECT_THAT(request.getVehicleRouteURL(),
                ContainsRegex("/router/route_builder.binary=1&mode=1&factor_penalty=1.3&point1=52.000000,20.000000&"
                              "point2=52.003906,20.007812&jams=0&utf&uuid=.+"));
}

TEST_F(RouteRequests, LeaveOutTrafficOnlyForASingleRoute)
{
    build(1);
    build(3);
    EXPECT_EQ(service.requests(PATH).at(0).parameter("mode"), "0");
    EXPECT_EQ(service.requests(PATH).at(1).parameter("mode"), "1");
    // Finished builds alone select no route; the rebuild from the driver's own position below
    // does.
    EXPECT_FALSE(controller->getActiveRoute());

    controller->rebuildRouteFromSelfLocation(START);
    ASSERT_TRUE(runUntil([&] { return handler->builds == 3; }));
    EXPECT_EQ(service.requests(PATH).at(2).parameter("multi"), "(absent)");
    EXPECT_TRUE(controller->getActiveRoute());
}

TEST_F(RouteRequests, AnAutomaticRebuildIsRetriedUntilTheRouterAnswers)
{
    build(1);
    // Each fault is used once and in this order. The server error and the cut body lead to another
    // try, while the 404 ends the retries and reaches the handler, which makes 1 + 3 = 4 requests
    // in all.
    service.script(PATH, Fault::status(500), 1);
    service.script(PATH, Fault::cutBody(40), 1);
    service.script(PATH, Fault::status(404), 1);
    controller->autoRebuildRoute(START);
    ASSERT_TRUE(runUntil([&] { return handler->error.has_value(); }));
    EXPECT_EQ(handler->error, RouteRequestDelegate::ROUTE_BUILDING_ERROR_NOT_FOUND);
    EXPECT_EQ(service.requestCount(PATH), 4);
    EXPECT_TRUE(controller->hasOngoingRequest()) << "the last request stays held";
}

struct Driver : RerouterDelegate {
    // The comma expression counts the question and then agrees to the rebuild.
    bool onRouteShouldBeRebuilded(RerouteReason /*reason*/) override { return ++rebuildsAsked, true; }
    bool onRouteHasReachedDestination() override { return false; }

    int rebuildsAsked = 0;
};

TEST_F(RouteRequests, GuidanceWhoseRebuildFailedWatchesTheDriverAgain)
{
    controller->buildRoute(vboost::make_shared<RouteBuildParams>(
        RouteBuildParams{.startPoint = START, .endPoint = END, .assist = true, .routeCount = 1}));
    ASSERT_TRUE(runUntil([&] { return handler->builds == 1; }));
    controller->setActiveRoute(0);
    const auto driver = vboost::make_shared<Driver>();
    controller->setRerouterDelegate(driver);
    controller->getAutoRouterTuner()->onAutoRerouteSettingChanged(true);
    controller->getAutoRouterTuner()->onAutoRerouteMetaInformationChanged(true);
    stopClock();
    Testing::ScriptedPhone::reportFix(double{START.lat}, double{START.lon});
    runPending();
    controller->startAssisting();
    // A kilometre west of the route, which runs to the north-east.
    Testing::ScriptedPhone::reportFix(double{START.lat}, double{START.lon} - 0.015);
    // Each check of guidance's runs on the worker, after the tick that starts it.
    const auto passUntil = [&](const std::function<bool()>& condition) {
        // At most six ticks of five seconds pass, so guidance has 30 seconds of the stopped clock
        // to react. The condition is read again after the loop, so a change made by the last tick
        // still counts.
        for (int tick = 0; tick < 6 && !condition(); ++tick) {
            advance(std::chrono::seconds(5));
            bool workerIsDone = false;
            Tasking::TaskHolder last(true);
            // An empty task is submitted after the tick, and its completion tells that the worker
            // has got through the check queued before it.
            last.submit(Tasking::makeTask([] {}, [&] { workerIsDone = true; }));
            EXPECT_TRUE(runUntil([&] { return workerIsDone; }));
        }
        return condition();
    };

    // Queued only after the first build, so the first reroute fails and the second succeeds: three
    // requests, two of them finished builds.
    service.script(PATH, Fault::status(404), 1);
    ASSERT_TRUE(passUntil([&] { return driver->rebuildsAsked == 1; }));
    ASSERT_TRUE(runUntil([&] { return handler->error.has_value(); }));
    ASSERT_TRUE(passUntil([&] { return driver->rebuildsAsked == 2; })) << "guidance gave up after one failure";
    ASSERT_TRUE(runUntil([&] { return handler->builds == 2; }));
    EXPECT_EQ(service.requestCount(PATH), 3);
    EXPECT_TRUE(controller->getActiveRoute());
}

} // namespace
