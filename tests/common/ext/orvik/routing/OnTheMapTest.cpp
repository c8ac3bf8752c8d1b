/*
 * Ties routing to the map: the delegates that judge a rebuild or a zoom, the controller that owns
 * the route's overlay, and the overlay that cuts the route into tiles. The tests place a camera,
 * hand in a route or a fix, and read the answers of the delegates or the stamps of the tiles.
 * Tiles are worked out in the background after update(), so the tests wait for a stamp to change
 * before they check it. A stamp tells a drawer whether its picture of a tile is still good, hence
 * the care about stamps that repeat.
 */
#include "common/ext/orvik/routing/RouteOverlayController.h"
#include "common/ext/orvik/routing/guidance/GuidanceDelegates.h"
#include "common/ext/orvik/routing/guidance/GuidedMap.h"
#include "common/ext/orvik/routing/overlay/RouteOverlay.h"
#include "common/src/location/LocationManager.h"
#include "common/src/map/CameraController.h"
#include "common/src/map/overlay/SurfaceOverlayController.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/render/ResourceManager.h"
#include "pal/core/Clock.h"
#include "tests/common/src/map/CameraFixture.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/routing/RouteFixtures.h"

namespace {

using namespace Orvik::Routing;

/// Offers guidance everywhere, and remembers where it was asked.
struct Map : GuidedMap {
    // The fixture owns the camera, so the shared pointer made here has a deleter that does
    // nothing. The camera has to outlive this map.
    Map(Camera& shown, const Settings& settings)
        : camera(&shown, [](Camera*) {})
        , controller(vboost::make_shared<Maps::CameraController>(&shown, settings))
    {}

    const vboost::shared_ptr<Camera>& getCamera() const override { return camera; }
    Maps::CameraController& getCameraController() const override { return *controller; }
    bool isNight() const override { return false; }

    bool isFeatureAvailable(MetaData::Feature, const Vertex2i& point) const override
    {
        askedAt = point;
        return true;
    }

    vboost::shared_ptr<Camera> camera;
    vboost::shared_ptr<Maps::CameraController> controller;
    // Written by a const method, hence mutable.
    mutable Vertex2i askedAt;
};

/// Tells whether the surface overlay controller still has it.
struct Probe : Overlay::SurfaceOverlay {
    // The test counts these calls: an overlay that has been removed from the controller would no
    // longer get any.
    void update(int /*ms*/) override { ++updates; }
    int64_t getTileLastUpdate(unsigned, unsigned, unsigned) const override { return NOTHING_TO_DRAW; }

    bool drawTile(unsigned, unsigned, unsigned, const Vertex2f&, const Vertex2f&, Overlay::Context&) const override
    {
        return false;
    }

    int updates = 0;
};

class RoutingOnTheMap : public Testing::CameraFixture {
protected:
    const vboost::shared_ptr<Map> map = vboost::make_shared<Map>(camera, settings);
};

TEST_F(RoutingOnTheMap, WithoutAFixARebuildIsJudgedAtTheMiddleOfTheView)
{
    // Both coordinates lie beyond 2^30, the middle of the plane, and still fit in an int. A mix-up
    // with the middle of the world, or of x with y, would show.
    const Vertex2i southEast{2'000'000'000, 1'500'000'000};
    look(southEast, 15);
    EXPECT_TRUE(RerouterDelegateImpl(map, nullptr).onRouteShouldBeRebuilded(RerouteReason::ForcedUpdate));
    EXPECT_NEAR(map->askedAt.x, southEast.x, 2 * PIXEL);
    EXPECT_NEAR(map->askedAt.y, southEast.y, 2 * PIXEL);
}

TEST_F(RoutingOnTheMap, AutomaticZoomNeedsAFixAndStaysBetweenTwelveAndSeventeen)
{
    RezoomerDelegateImpl delegate(map);
    // Without a fix there is no place to ask about, so the answer is no even where the zoom would
    // allow it.
    EXPECT_FALSE(delegate.onRouteShouldBeRezoomed(nullptr, true));
    resume();
    Testing::ScriptedPhone::reportFix(52, 20);
    // The fix reaches the location manager asynchronously. Going on too early would make the cases
    // fail for want of a fix, whatever their zoom.
    ASSERT_TRUE(runUntil([] { return Location::LocationManager::getInstance()->getLastLocation().isUsable(); }));

    // The limits fit the zoom rounded to a whole level: 12.6 counts as 13 and may go out to 12,
    // while 12.4 is already 12. 16.4 counts as 16 and may go in to 17, while 16.5 is already 17.
    const struct {
        float zoom;
        bool zoomIn;
        bool done;
    } cases[] = {{12.6F, false, true}, {12.4F, false, false}, {16.4F, true, true}, {16.5F, true, false}};
    for (const auto& each : cases) {
        look(HOME, each.zoom);
        EXPECT_EQ(delegate.onRouteShouldBeRezoomed(nullptr, each.zoomIn), each.done) << each.zoom;
    }
}

TEST_F(RoutingOnTheMap, AHiddenRouteLeavesItsOverlayIdToWhoeverTookIt)
{
    Render::ResourceManager resources;
    const auto overlays = vboost::make_shared<Overlay::SurfaceOverlayController>(camera, resources);
    auto routes = vboost::make_shared<RouteOverlayController>(map, settings, overlays);
    // Hiding the route gives up its overlay id, which the probe then takes. When the controller is
    // destroyed below, it must not remove whatever now stands under that id.
    ASSERT_TRUE(routes->setVisible(false));
    const auto probe = vboost::make_shared<Probe>();
    overlays->addOverlay(probe, 1, 1);
    routes.reset();
    overlays->update(0);
    EXPECT_EQ(probe->updates, 1);
}

TEST_F(RoutingOnTheMap, ATileThatTheThinLineNoLongerReachesLosesItsStamp)
{
    // In the world's last column, where the surroundings of the view reach beyond the plane.
    constexpr unsigned ZOOM = 7;
    constexpr int TILE_UNITS = 1 << 23;
    constexpr int PIXEL_UNITS = TILE_UNITS / 128;
    // At zoom 7 there are 256 columns of 2^23 units each, so 255 is the last one. Its right edge
    // is at 2^31, one more than an int can hold.
    constexpr Vertex2i CORNER{255 * TILE_UNITS, 100 * TILE_UNITS};
    const auto at = [&](int x, int y) { return CoordConversion::toLL(CORNER + Vertex2i(x, y) * PIXEL_UNITS); };
    look(CORNER, ZOOM);
    Overlay::RouteOverlay overlay(camera, settings, [] { return false; });
    // The line runs 7 pixels below the top edge of row 100. Drawn thick it reaches over into row
    // 99 above; drawn thin it does not.
    overlay.setRoute(Testing::routeThrough({{at(20, 7), at(100, 7)}}));

    for (const bool thin : {false, true}) {
        // Row 100 holds the line in both rounds, so a change of its stamp shows that the new
        // tiling has arrived. Row 99 could not serve for this wait, as it is the one under test.
        const int64_t before = overlay.getTileLastUpdate(255, 100, ZOOM);
        settings.thinRoute.set(thin);
        overlay.update(0);
        ASSERT_TRUE(runUntil([&] { return overlay.getTileLastUpdate(255, 100, ZOOM) != before; }));
        // Thick, the tile above has a stamp. Thin, it must lose the one it got in the first round,
        // or the old edge of the line would stay on the screen.
        EXPECT_EQ(overlay.getTileLastUpdate(255, 99, ZOOM) == Overlay::SurfaceOverlay::NOTHING_TO_DRAW, thin);
    }
}

TEST_F(RoutingOnTheMap, ATilingStampsItsTilesWithTheTimeItArrivedSoThatAnOverlayInAnothersPlaceRepeatsNoStamp)
{
    constexpr unsigned ZOOM = 15;
    const auto route = Testing::routeThrough({{CoordConversion::toLL(HOME - Vertex2i(50, 0) * PIXEL),
                                               CoordConversion::toLL(HOME + Vertex2i(50, 0) * PIXEL)}});
    Vertex2i tile;
    Positionable::getIndex(tile.x, tile.y, ZOOM, HOME);
    stopClock();
    std::vector<int64_t> stamps;
    for (int overlays = 0; overlays < 2; ++overlays) {
        // The second overlay starts its count of stamps anew, so the time is what tells its tiles
        // from those of the first. Without this second between them, both would carry the same
        // stamp.
        advance(std::chrono::seconds(1));
        Overlay::RouteOverlay overlay(camera, settings, [] { return false; });
        overlay.setRoute(route);
        overlay.update(0);
        const auto stamp = [&] { return overlay.getTileLastUpdate(tile.x, tile.y, ZOOM); };
        ASSERT_TRUE(runUntil([&] { return stamp() != Overlay::SurfaceOverlay::NOTHING_TO_DRAW; }));
        // The clock stands still while the tiling is worked out, so the stamp can be compared
        // exactly.
        EXPECT_EQ(stamp(), Pal::now().count());
        stamps.push_back(stamp());
    }
    EXPECT_NE(stamps[0], stamps[1]);
}

TEST_F(RoutingOnTheMap, ATilingOnAClockThatHasNotMovedStillGivesItsTilesANewStamp)
{
    constexpr unsigned ZOOM = 15;
    Vertex2i tile;
    Positionable::getIndex(tile.x, tile.y, ZOOM, HOME);
    stopClock();
    Overlay::RouteOverlay overlay(camera, settings, [] { return false; });
    overlay.setRoute(Testing::routeThrough({{CoordConversion::toLL(HOME - Vertex2i(50, 0) * PIXEL),
                                             CoordConversion::toLL(HOME + Vertex2i(50, 0) * PIXEL)}}));
    const auto stamp = [&] { return overlay.getTileLastUpdate(tile.x, tile.y, ZOOM); };
    int64_t last = Overlay::SurfaceOverlay::NOTHING_TO_DRAW;
    // Going from thick to thin and back makes a new tiling in each round, all at the same moment
    // of the stopped clock.
    for (const bool thin : {false, true, false}) {
        settings.thinRoute.set(thin);
        overlay.update(0);
        ASSERT_TRUE(runUntil([&] { return stamp() != last; })) << thin;
        // The first round has no earlier stamp to compare with. After it the clock offers the same
        // time again, so the stamp has to go up by one from the last.
        if (last != Overlay::SurfaceOverlay::NOTHING_TO_DRAW) {
            EXPECT_EQ(stamp(), last + 1) << "the picture drawn for the last tiling would be kept";
        }
        last = stamp();
    }
}

} // namespace
