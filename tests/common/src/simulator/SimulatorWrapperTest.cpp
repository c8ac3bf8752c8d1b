/*
 * Runs a whole map and checks that playback started through SimulatorWrapper reaches it: a track
 * turns following on, and a route replaces that track only once it is active in the route
 * controller. Application serves as route handler and map listener, keeping the built routes and
 * counting changes of following. The track is read from the saved route.gpx.
 */
#include "common/src/simulator/SimulatorWrapper.h"

#include "common/ext/orvik/routing/RouteOverlayController.h"
#include "common/src/location/LocationManager.h"
#include "common/src/simulator/GPXReader.h"
#include "common/src/simulator/OrvikSimulator.h"
#include "tests/support/RunningMap.h"

#include <gtest/gtest.h>

namespace Simulator {
namespace {

using namespace std::chrono_literals;
using namespace Orvik::Routing;

struct Application final : RouteBuildEventHandler, Maps::MapStateListener {
    void onRouteRequestFinished(const Routes& built, vboost::shared_ptr<RouteBuildParams>) override { routes = built; }
    void onRouteRestored(const Routes&, vboost::shared_ptr<RouteBuildParams>) override {}
    void onRouteRequestFailed(vboost::shared_ptr<RouteRequest>, RouteRequestDelegate::RouteBuildingError) override {}
    void onZoomChanged(Maps::CameraController*) override {}
    void onAzimuthChanged(Maps::CameraController*) override {}
    void onFollowingChanged(Maps::CameraController*) override { ++followingChanges; }

    Routes routes;
    int followingChanges = 0;
};

TEST(SimulatorWrapper, HasTheMapFollowATrackAndThenPlaysItsActiveRouteInstead)
{
    Testing::RunningMap map(128, 128, Testing::Host::Checks::ON);
    map.host().stopClock();
    auto& locations = *Location::LocationManager::getInstance();
    // Without this LocationManager passes no simulated fix on, and getLastLocation() below could
    // not give one.
    locations.setSimulator(OrvikSimulator::getInstance());
    const auto application = vboost::make_shared<Application>();

    auto& camera = WayvexView::map->getCameraController();
    // Stopped before the listener is added, so the one change counted later comes from
    // startPlayingTrack().
    camera.stopFollowing();
    camera.getMapStateListeners().add(application);
    // The points lie 1000 s apart, so the track is still playing when the route is to replace it.
    Track::GPXReader::saveTrack("route.gpx", {{{.time = 0}, {.time = 1000}}}, false);
    SimulatorWrapper::startPlayingTrack();
    EXPECT_EQ(application->followingChanges, 1);

    auto& routing = *WayvexView::map->getRouteController();
    routing.startRouting(application, "/data/routes/");
    const auto params = vboost::make_shared<RouteBuildParams>();
    params->startPoint = {52.005F, 19.99F};
    params->endPoint = {51.995F, 20.008F};
    params->routeCount = 1;
    routing.buildRoute(params);
    ASSERT_TRUE(map.host().runUntil([&] { return !application->routes.empty(); }));
    SimulatorWrapper::startPlayingRoute();
    EXPECT_TRUE(SimulatorWrapper::isPlayingTrack()) << "no route is active yet";

    // Building a route does not activate it; only from here on has startPlayingRoute() something
    // to play.
    routing.setActiveRoute(0);
    SimulatorWrapper::startPlayingRoute();
    EXPECT_FALSE(SimulatorWrapper::isPlayingTrack());
    map.host().advance(1s);
    const Location::Location fix = locations.getLastLocation();
    const LatLon start = application->routes[0]->getAllLLPoints().front();
    // One second at 60 km/h leads 16.7 m away from the route's first point.
    EXPECT_NEAR(CoordConversion::getDistance(start.lat, start.lon, fix.latitude, fix.longitude), 60 / 3.6, 2);

    SimulatorWrapper::stopPlayingRoute();
    EXPECT_FALSE(SimulatorWrapper::isPlayingRoute());
}

} // namespace
} // namespace Simulator
