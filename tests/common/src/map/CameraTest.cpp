/*
 * Tests the camera itself: its projection in 2D and 3D, the ranges of zoom and azimuth, its
 * listeners, its saved state, the tiles it reports as visible and its own animations. The geometry
 * tests place the camera with the fixture's look and compare ground points with the pixels where
 * they are drawn. The animation tests start a movement, pass time through update, and read the
 * position, the event codes and the pending redraw requests.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "tests/common/src/map/CameraFixture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <random>

namespace {

using CameraTest = Testing::CameraFixture;
using Events = std::vector<int>;
using Redraw::RedrawManager;

TEST_F(CameraTest, ATileOfItsZoomCovers128PixelsOr256InHd)
{
    constexpr int TILE = 1 << 15;
    EXPECT_TRUE(isDrawnAt(HOME, {240, 400}));
    // One tile is 128 pixels each way: 240 + 128 = 368 and 400 + 128 = 528.
    EXPECT_TRUE(isDrawnAt(HOME + Vertex2i(TILE, TILE), {368, 528}));

    settings.hd.set(true);
    camera.setSize(480, 800);
    look(HOME, 15, 90);
    // With an azimuth of 90 the tile to the east reaches upwards, and in HD it takes 256 pixels:
    // 400 - 256 = 144.
    EXPECT_TRUE(isDrawnAt(HOME + Vertex2i(TILE, 0), {240, 144})) << "east is up";
}

TEST_F(CameraTest, ScreenAndWorldConvertBackAndForthAtEveryZoomAzimuthAndTilt)
{
    for (const bool tilted : {false, true}) {
        if (tilted)
            tilt();
        for (float zoom = 3; zoom <= 17; zoom += 0.5F) {
            // The azimuth runs from 141 to 799 degrees, so values beyond a full turn are covered
            // as well.
            look(HOME, zoom, zoom * 47);
            for (const Vertex2i screen : {Vertex2i(0, 0), Vertex2i(479, 10), Vertex2i(100, 799)})
                EXPECT_TRUE(isDrawnAt(groundAt(screen), screen)) << "zoom " << zoom << " tilted " << tilted;
        }
    }
}

TEST_F(CameraTest, ATiltedViewLeansAwayFromTheViewerAtAnyAzimuthButOnlyAboveZoom9)
{
    tilt();
    // Length of ground seen along one row of pixels, from the left edge to the right.
    const auto widthAt = [this](int y) { return Math::length(Math::toFloat(groundAt({480, y}) - groundAt({0, y}))); };
    for (const float azimuth : {0.0F, 70.0F, 200.0F}) {
        look(HOME, 12, azimuth);
        // The top and bottom rays leave at 60 and 0 degrees from the vertical.
        EXPECT_NEAR(widthAt(0) / widthAt(800), 2, 0.001) << azimuth;
    }
    EXPECT_GT(camera.getPerspectiveFactor(groundAt({240, 700}), 0.8F, 0.9F), 1);
    EXPECT_EQ(camera.getPerspectiveFactor(groundAt({240, 10}), 0.8F, 0.9F), 0);

    // The switch still stands on 3D here; it is the zoom of 9 that makes the view flat.
    look(HOME, 9);
    EXPECT_NEAR(widthAt(0) / widthAt(800), 1, 0.001);
}

TEST_F(CameraTest, HeightsAreFlatUpToZoom15AndAHalfAndHalvedAbove16)
{
    tilt();
    // Device y of a point raised above the middle of the view. The division by w applies the
    // perspective, and ground level comes out as 0.
    const auto deviceY = [this](const Matrix& projection, float height) {
        const Vertex4f clip = (camera.getViewMatrix() * projection).transformVertex(Vertex4f(0, 0, height, 1));
        return clip.y / clip.w;
    };
    EXPECT_NEAR(deviceY(camera.getFlattenedProjectionMatrix(), 4000), 0, 1e-4);
    look(HOME, 16.5F);
    // Above zoom 16 a height of 4000 is drawn where the plain projection puts 2000.
    EXPECT_NEAR(deviceY(camera.getFlattenedProjectionMatrix(), 4000), deviceY(camera.getProjectionMatrix(), 2000),
                1e-4);
}

TEST_F(CameraTest, BordersAndTargetingMoveWhereThePositionIsDrawn)
{
    tilt();
    camera.setCenterBorders({80, 0}, {480, 600}, false);
    // The position moves to the middle of the bordered area: (80 + 480) / 2 = 280 and (0 + 600) /
    // 2 = 300.
    EXPECT_TRUE(isDrawnAt(HOME, {280, 300}));

    camera.turnTargeting(true, true);
    camera.update(500);
    // Targeting lowers it to four fifths of the 600 pixels, which is 480.
    EXPECT_TRUE(isDrawnAt(HOME, {280, 480}));

    camera.turnTargeting(false, true);
    camera.update(0);
    EXPECT_TRUE(isDrawnAt(HOME, {280, 480})) << "the map stays still";
    // Switching targeting off moves the position to the ground that is drawn at (280, 300) instead
    // of shifting the picture.
    EXPECT_TRUE(isDrawnAt(camera.getPosition(), {280, 300}));
}

TEST_F(CameraTest, ZoomAndAzimuthStayInRangeWhateverIsSet)
{
    // The main zoom stops at 17, so the delta of -1 gives 16. Normalizing then moves the delta
    // into the main zoom, which is why both read 16 further down.
    camera.setMainZoom(20);
    camera.setDeltaZoom(-1);
    EXPECT_EQ(camera.getZoom(), 16);
    camera.normalizeZoom(false);
    camera.setAzimuth(-30);
    // Values that are not finite have to be dropped as a whole; a single NaN let through would
    // spoil the zoom, the azimuth or the position.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        camera.setZoom(bad);
        camera.setMainZoom(bad);
        camera.setDeltaZoom(bad);
        camera.setAzimuth(bad);
        camera.pinch(bad, {10, 10});
    }
    EXPECT_EQ(camera.getZoom(), 16);
    EXPECT_EQ(camera.getMainZoom(), 16);
    EXPECT_EQ(camera.getAzimuth(), 330);
    EXPECT_EQ(camera.getPosition(), HOME);

    EXPECT_FLOAT_EQ(camera.calcZoomToFitSegment(288 * PIXEL), 15);
    EXPECT_EQ(camera.calcZoomToFitSegment(0), 17);
    // The LL makes the product 64 bits wide, as it would overflow an int. A segment too long for
    // any zoom gives the lowest one.
    EXPECT_EQ(camera.calcZoomToFitSegment(4LL * INT_MAX), 0);
}

TEST_F(CameraTest, ANotificationReachesEachListenerItBeganWithThatIsStillAlive)
{
    struct Zooms : Maps::CameraListener {
        explicit Zooms(std::string* heard, char name) : heard(heard), name(name) {}

        void onCameraZoomChanged(float) override
        {
            *heard += name;
            // Takes the reaction out before it runs, so it happens at the first notification and
            // not again.
            if (reaction)
                std::exchange(reaction, nullptr)();
        }

        std::string* heard;
        char name;
        std::function<void()> reaction;
    };
    std::string heard;
    auto a = vboost::make_shared<Zooms>(&heard, 'a'), b = vboost::make_shared<Zooms>(&heard, 'b');
    auto c = vboost::make_shared<Zooms>(&heard, 'c'), d = vboost::make_shared<Zooms>(&heard, 'd');
    for (const auto& listener : {a, b, c})
        camera.getListeners().add(listener);
    a->reaction = [&] {
        // These changes happen while the list is being notified. Listener b was there at the start
        // and still hears it, d was not and has to wait, and c is destroyed, as the list does not
        // own it. The first zoom gives "ab", the second "ad".
        camera.getListeners().remove(b.get());
        camera.getListeners().add(d);
        c.reset();
    };
    camera.setZoom(12);
    camera.setZoom(13);
    EXPECT_EQ(heard, "ab"
                     "ad");
}

TEST_F(CameraTest, AQueryAtAnotherZoomChangesNothing)
{
    Vertex2i world;
    ASSERT_TRUE(camera.screenToWorld({340, 400}, world, 14));
    // At zoom 14 a pixel covers 512 units, so 100 pixels right of the centre are 200 pixels of
    // zoom 15. The camera itself stays at 15 and draws the point at 240 + 200.
    EXPECT_NEAR(world.x, HOME.x + 200 * PIXEL, 2);
    EXPECT_TRUE(isDrawnAt(world, {440, 400}));
}

TEST_F(CameraTest, ASavedStateOutsideTheWorldOrTheZoomsIsRefused)
{
    // Writes the state in the order in which readState takes it: x, y, zoom.
    const auto reads = [this](int x, int y, float zoom) {
        IO::ByteArrayOutputStream out;
        out.writeInt(x);
        out.writeInt(y);
        out.writeFloat(zoom);
        IO::ByteArrayInputStream in(out.bytes());
        return camera.readState(in);
    };
    EXPECT_FALSE(reads(-1, 5, 3) || reads(5, -1, 3) || reads(5, 5, 17.5F) || reads(5, 5, -1) || reads(5, 5, NAN));
    EXPECT_FALSE(camera.wasStateRestored());
    EXPECT_TRUE(reads(5, 6, 17));
    // At zoom 17 a pixel is 256 / 4 = 64 units, so 64 units to the east appear one pixel to the
    // right. The restored state is in use without a further call.
    EXPECT_TRUE(isDrawnAt({5 + 64, 6}, {241, 400}));
}

TEST_F(CameraTest, VisibleTilesCoverEveryPixelOnceInByteOrder)
{
    // The fixed seed gives the same numbers in every run, so a failing round can be repeated.
    std::mt19937 random(1);
    std::vector<Camera::VisTile> tiles;
    for (int round = 0; round < 40; ++round) {
        if (round == 20)
            tilt();
        look(HOME + Vertex2i(random() % 1'000'000, 0), 6 + random() % 110 / 10.0F, random() % 360);
        camera.calcVisibility(tiles, camera.getRoundedZoom());

        std::map<std::pair<int, int>, bool> visible;
        for (const Camera::VisTile& tile : tiles)
            visible[{tile.x, tile.y}] = tile.visible;
        // 397 shares no factor with 480, so the samples wander over the columns instead of falling
        // into a few of them.
        for (int pixel = 0; pixel < 480 * 800; pixel += 397) {
            std::pair<int, int> tile;
            Camera::getIndex(tile.first, tile.second, camera.getRoundedZoom(), groundAt({pixel % 480, pixel / 480}));
            // A tile missing from the map is inserted as false by the lookup, so it fails just
            // like one marked invisible.
            ASSERT_TRUE(visible[tile]) << "round " << round << " pixel " << pixel;
        }
        // Compares the bytes of x and then y, not their numeric values: on a little-endian machine
        // x = 256 comes before x = 1. Equal neighbours count as out of order too, which rules out
        // duplicates.
        const auto outOfOrder = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, 2 * sizeof(int)) >= 0; };
        EXPECT_EQ(std::adjacent_find(tiles.begin(), tiles.end(), outOfOrder), tiles.end());
    }
}

TEST_F(CameraTest, TheMarginOfTilesHasNoTopSide)
{
    camera.setSize(120, 120);
    // The corner of tile (21, 41) at zoom 16 is the middle of tile (10, 20) at zoom 15, so a view
    // of 120 pixels fits inside that tile's 128.
    look(Camera::getPosition(21, 41, 16), 15);
    std::vector<Camera::VisTile> tiles;
    camera.calcVisibility(tiles, 15);
    // The margin has columns 9 and 11 and row 21 below, but no row 19 above.
    EXPECT_EQ(tiles, (std::vector<Camera::VisTile>{{9, 20}, {9, 21}, {10, 20, true}, {10, 21}, {11, 20}, {11, 21}}));
}

TEST_F(CameraTest, NoTileLiesOutsideTheWorldAndAViewThatLosesItsSizeKeepsItsTiles)
{
    look({INT_MAX, 0}, 0, 30);
    std::vector<Camera::VisTile> tiles;
    camera.calcVisibility(tiles, 0);
    // At zoom 0 the world is two tiles wide and two high, so a view around its corner must not add
    // others.
    EXPECT_EQ(tiles, (std::vector<Camera::VisTile>{{0, 0, true}, {0, 1, true}, {1, 0, true}, {1, 1, true}}));

    look(HOME, 15);
    std::vector<Camera::VisTile> sized;
    camera.calcVisibility(sized, 15);
    for (const Vertex2i size : {Vertex2i(0, 0), Vertex2i(-1, -1)}) {
        camera.setSize(size.x, size.y);
        camera.update(FRAME_MS);
        camera.calcVisibility(tiles, 15);
        // With no usable size the list stays as it was at the last usable one.
        EXPECT_EQ(tiles, sized) << size.x;
    }
}

TEST_F(CameraTest, AFlingGlidesFor29FramesAndThenEndsTheScroll)
{
    camera.update(0);
    camera.startKineticMoving({1000, 0}, {240, 400});
    int frames = 0;
    do {
        camera.update(FRAME_MS);
        // The glide asks for a redraw as long as it moves, so the loop counts its frames: 29 of 16
        // ms, or 464 ms.
        ++frames;
    } while (RedrawManager::hasRedrawRequests());
    EXPECT_EQ(frames, 29);
    // A list with the one code 3, the end of the scroll; the fling is started without a drag, so
    // no start is reported.
    EXPECT_EQ(takeMapEvents(), Events{3});
    // 213 pixels, less what each frame truncates.
    EXPECT_TRUE(isDrawnAt(HOME, {440, 400}, 5));
}

TEST_F(CameraTest, AFlingNeverTurnsBackAfterALongFrame)
{
    camera.startKineticMoving({-30000, 0}, {240, 400});
    // Ten minutes in one frame last far longer than the glide. The camera has to stop where the
    // glide ends, east of its start, and the next frame must not move it.
    camera.update(600'000);
    const Vertex2i stop = camera.getPosition();
    camera.update(FRAME_MS);
    EXPECT_GT(stop.x, HOME.x);
    EXPECT_EQ(camera.getPosition(), stop);
}

TEST_F(CameraTest, ATouchBetweenTwoUpdatesLeavesNoFramesRunning)
{
    camera.update(0);
    camera.onPointerPressed();
    camera.onPointerReleased();
    // Press and release came without a frame between them, so the request made by the press is
    // still pending; the next update has to drop it.
    EXPECT_TRUE(RedrawManager::hasRedrawRequests());
    camera.update(FRAME_MS);
    EXPECT_FALSE(RedrawManager::hasRedrawRequests());
}

TEST_F(CameraTest, TheWorkerIsHeldBackOnlyUntilTheCameraRestsOrStopsHolding)
{
    const auto startBackgroundWork = [] {
        // Shared with the task, which may finish after this lambda has returned.
        const auto done = std::make_shared<bool>(false);
        Tasking::TaskManager::getInstance()->schedule(Tasking::makeTask([] {}, [done] { *done = true; }),
                                                      Tasking::PRIORITY_BACKGROUND);
        return done;
    };
    camera.onPointerPressed();
    const auto first = startBackgroundWork();
    camera.onPointerReleased();
    camera.update(FRAME_MS);
    EXPECT_TRUE(runUntil([&] { return *first; }));

    camera.onPointerPressed();
    const auto second = startBackgroundWork();
    // No release and no update this time: stopHolding alone has to let the worker go on and drop
    // the redraw request.
    camera.stopHolding();
    EXPECT_TRUE(runUntil([&] { return *second; }));
    EXPECT_FALSE(RedrawManager::hasRedrawRequests());
}

TEST_F(CameraTest, APinchKeepsTheGroundUnderTheFingersIn2DAndTheCentreIn3D)
{
    const Vertex2i ground = groundAt({40, 700});
    camera.pinch(1, {40, 700});
    camera.pinch(0.5F, {40, 700});
    camera.update(FRAME_MS);
    // Pinches add up: 15 + 1 + 0.5. Both come before a single update, and the ground under the
    // fingers still has to stay in place.
    EXPECT_EQ(camera.getZoom(), 16.5F);
    EXPECT_TRUE(isDrawnAt(ground, {40, 700}));

    tilt();
    const Vertex2i position = camera.getPosition();
    camera.pinch(-1, {40, 700});
    EXPECT_EQ(camera.getPosition(), position);
}

TEST_F(CameraTest, AFlightTakesHalfASecondEvenWhenItsTargetChanges)
{
    camera.startBallisticMoving({0, 0});
    camera.update(250);
    // 250 of 500 ms bring the camera exactly halfway from HOME to (0, 0).
    EXPECT_EQ(camera.getPosition(), HOME / 2);
    camera.startBallisticMoving({INT_MAX, 7});
    camera.update(250);
    // The new target does not restart the clock: the second 250 ms complete the same half second,
    // and the codes for the end come once.
    EXPECT_EQ(camera.getPosition(), Vertex2i(INT_MAX, 7));
    EXPECT_EQ(takeMapEvents(), (Events{9, 6}));
}

} // namespace
