/*
 * Drives the camera controller with steps, touches, jumps and flights and checks where the camera
 * ends up. The fixture supplies a camera of known size and position; the controller moves it when
 * update passes time. Most tests start an action, let frames run until its animation is over, and
 * then compare zoom, drawn points or the recorded event codes.
 */
#include "common/src/map/CameraController.h"

#include "common/src/math/Math.h"
#include "tests/common/src/map/CameraFixture.h"

namespace {

using Events = std::vector<int>;

class CameraControllerTest : public Testing::CameraFixture {
protected:
    CameraControllerTest()
    {
        controller->init();
        controller->resume();
    }

    // Rounds up to whole frames: 200 ms become 13 frames of 16 ms, or 208 ms, so an animation of
    // exactly the given length is finished.
    void runFor(int ms)
    {
        for (; ms > 0; ms -= FRAME_MS)
            controller->update(FRAME_MS);
    }

    // The finger goes down at (10, 10), away from the point inside the gesture, so a test notices
    // if the wrong one of the two is used. The second that follows lets the animation end.
    void touchWith(const KDEventGestureVRL& gesture)
    {
        controller->onPointerPressed({10, 10});
        controller->onGestureEvent(gesture);
        controller->onPointerReleased({10, 10});
        runFor(1000);
    }

    vboost::shared_ptr<Maps::CameraController> controller =
        vboost::make_shared<Maps::CameraController>(&camera, settings);
};

TEST_F(CameraControllerTest, AStepGoesToTheNextWholeZoomThatIsNotVeryNear)
{
    // A whole zoom that is too close is skipped: from 12.85 the step in goes to 14, as 13 is just
    // 0.15 away, and from 12.1 the step out goes to 11. From 12.25 the step out still stops at 12.
    // Zooms 17 and 0 are the ends.
    const struct {
        float from;
        float in;
        float out;
    } steps[] = {{12.25F, 13, 12}, {12.85F, 14, 12}, {12.1F, 13, 11}, {12, 13, 11}, {17, 17, 16}, {0, 1, 0}};
    for (const auto& step : steps) {
        look(HOME, step.from);
        controller->stepZoomIn();
        runFor(200);
        EXPECT_EQ(camera.getZoom(), step.in);
        // The step in from 17 changes no zoom but still reports the same four codes.
        EXPECT_EQ(takeMapEvents(), (Events{7, 4, 9, 6}));

        look(HOME, step.from);
        controller->stepZoomOut();
        runFor(200);
        EXPECT_EQ(camera.getZoom(), step.out);
        takeMapEvents();
    }
}

TEST_F(CameraControllerTest, TapZoomsKeepTheTappedGroundInPlaceAlsoWhenTilted)
{
    tilt();
    const Vertex2i ground = groundAt({400, 100});
    touchWith({.kind = KD_GESTURE_DOUBLE_TAP_VRL, .tap = {400, 100}});
    EXPECT_EQ(camera.getZoom(), 16);
    EXPECT_TRUE(isDrawnAt(ground, {400, 100}, 1.5F));

    touchWith({.kind = KD_GESTURE_TWO_FINGER_TAP_VRL, .tap = {400, 100}});
    EXPECT_EQ(camera.getZoom(), 15);
    EXPECT_TRUE(isDrawnAt(ground, {400, 100}, 3));
}

TEST_F(CameraControllerTest, AJumpStraightAfterAZoomAboutAPointIsNotPulledBack)
{
    controller->stepZoomInToFixedScreenPoint({100, 100});
    controller->update(200);
    takeMapEvents();
    // If the point fixed by the zoom still held the camera, the position would not be exactly the
    // one asked for.
    controller->zoomTo({5000, 6000}, 10, false);
    EXPECT_EQ(camera.getPosition(), Vertex2i(5000, 6000));
    EXPECT_EQ(takeMapEvents(), (Events{1, 3, 7, 4, 9, 6}));
}

TEST_F(CameraControllerTest, ADragIsOneScrollHoweverItEnds)
{
    // Without a press before it there is nothing to cancel.
    EXPECT_FALSE(controller->onPointerCancelled({0, 0}));
    for (const bool flung : {false, true}) {
        controller->onPointerPressed({100, 100});
        controller->onPointerMoved({5, 0});
        controller->onPointerMoved({5, 0});
        if (flung)
            controller->onGestureEvent({.kind = KD_GESTURE_FLING_VRL, .fling = {500, 0}});
        EXPECT_TRUE(controller->onPointerCancelled({110, 100}));
        EXPECT_EQ(controller->isCameraMovingByUserAction(), flung);
        runFor(1000);
        // The fling goes on moving the map after the cancel, yet both endings report one start and
        // one end.
        EXPECT_EQ(takeMapEvents(), (Events{1, 3}));
        EXPECT_FALSE(controller->isCameraMovingByUserAction());
    }
}

TEST_F(CameraControllerTest, TheMapTurnsWithTheFingersAndBackToNorth)
{
    touchWith({.kind = KD_GESTURE_ROTATION_VRL, .rotation = {.focus = {240, 400}, .angle = Math::PI / 2}});
    // World y grows southwards, so this point lies 100 pixels north of the centre; after a quarter
    // turn clockwise it is drawn 100 pixels to the right, at 240 + 100.
    EXPECT_TRUE(isDrawnAt(HOME - Vertex2i(0, 100 * PIXEL), {340, 400})) << "north has turned clockwise";
    controller->setNorth();
    runFor(500);
    EXPECT_EQ(camera.getAzimuth(), 0);
}

TEST_F(CameraControllerTest, AFlightWithAnOffsetLandsThePointThereAlsoWhenTilted)
{
    tilt();
    look(HOME, 15, 40);
    const Vertex2i goal = HOME + Vertex2i(900'000, -400'000);
    controller->ballisticMoveTo(goal, {0, 266});
    runFor(500);
    // The offset counts from the middle of the screen: 400 + 266 = 666.
    EXPECT_TRUE(isDrawnAt(goal, {240, 666}, 2));
}

TEST_F(CameraControllerTest, ThePreferredZoomDriftsToTheOneChosenWithinAMinute)
{
    controller->setPreferredZoom(15);
    controller->zoomOut();
    controller->update(1000);
    controller->zoomCancel();
    controller->update(1);
    EXPECT_EQ(camera.getZoom(), 14);
    // Right after the zoom from 15 to 14 the preferred zoom is halfway, and it covers the rest as
    // time passes.
    EXPECT_EQ(controller->getPreferredZoom(), 14.5);
    runFor(61'000);
    EXPECT_EQ(controller->getPreferredZoom(), 14);
}

} // namespace
