#include "common/src/app/MapController.h"

#include "common/src/app/WayvexApp.h"
#include "common/src/app/WayvexView.h"
#include "common/src/map/CameraController.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "pal/core/Job.h"
#include "tests/support/RunningMap.h"

#include <gtest/gtest.h>

namespace {

constexpr int SIDE = 64;

/// Far more ground across the top of the view than across its bottom.
constexpr double TILTED_GROUND_RATIO = 1.2;

Settings& settings()
{
    return WayvexApp::get()->getSettings();
}

Camera& camera()
{
    return *WayvexView::map->getCamera();
}

/// In world units.
double groundAcross(int row)
{
    Vertex2i left;
    Vertex2i right;
    EXPECT_TRUE(camera().screenToWorld({0, row}, left));
    EXPECT_TRUE(camera().screenToWorld({SIDE - 1, row}, right));
    return right.x - left.x;
}

bool isTilted()
{
    return groundAcross(0) > TILTED_GROUND_RATIO * groundAcross(SIDE - 1);
}

/// As a later start of the map's job finds it: the settings changed while no map listened.
void reopenWith(bool camera2D)
{
    kdStopJobVRL(WayvexApp::JOB_MAP);
    settings().camera2D.set(camera2D);
    kdStartJobVRL(WayvexApp::JOB_MAP);
}

/// Work of normal priority, which the worker holds back while the map moves or a finger is on it.
bool runsNormalWork(Testing::RunningMap& map)
{
    const auto done = std::make_shared<bool>(false);
    Tasking::TaskManager::getInstance()->schedule(Tasking::makeTask([] {}, [done] { *done = true; }),
                                                  Tasking::PRIORITY_NORMAL);
    return map.host().runUntil([&] { return *done; });
}

void jumpToZoom(float zoom)
{
    WayvexView::map->getCameraController().zoomTo(camera().getPosition(), zoom, false);
}

/// Long enough for a flip between flat and tilted.
void runAFlip()
{
    WayvexApp::getView()->update(Switch::DEFAULT_DURATION_MS);
}

TEST(MapController, AMapOpensFlatOrTiltedAsItsSettingKeepsWithoutAFlip)
{
    const Testing::RunningMap map(SIDE, SIDE);
    for (const bool camera2D : {false, true, false}) {
        reopenWith(camera2D);
        EXPECT_FALSE(camera().isFlipping()) << "2D " << camera2D;
        EXPECT_EQ(camera().isMode2D(), camera2D);
        EXPECT_EQ(isTilted(), !camera2D);
    }

    settings().camera2D.set(true);
    EXPECT_TRUE(camera().isFlipping()) << "a change of the setting flips the map";
    runAFlip();
    EXPECT_TRUE(camera().isMode2D());
    EXPECT_FALSE(isTilted()) << "one change of the setting makes an opened tilt flat";
}

TEST(MapController, AMapThatOpensTiltedAtAnAtlasZoomOfNineIsFlatUntilZoomedIn)
{
    const Testing::RunningMap map(SIDE, SIDE);
    jumpToZoom(9);
    reopenWith(false);
    EXPECT_EQ(camera().getZoom(), 9);
    EXPECT_TRUE(camera().isMode2D());
    EXPECT_FALSE(isTilted());

    jumpToZoom(12);
    EXPECT_FALSE(camera().isMode2D());
    EXPECT_TRUE(isTilted());
}

TEST(MapController, TurningWithTheUserKeepsAnOpenedTiltOnlyWhereRotationMayBeTilted)
{
    const Testing::RunningMap map(SIDE, SIDE);
    for (const bool rotation3D : {true, false}) {
        settings().rotation3D.set(rotation3D);
        reopenWith(false);
        WayvexView::map->getCameraController().setRotationState(Maps::CameraRotationState::BY_COMPASS);
        EXPECT_EQ(camera().isFlipping(), !rotation3D) << "3D rotation " << rotation3D;
        runAFlip();
        EXPECT_EQ(isTilted(), rotation3D) << "3D rotation " << rotation3D;
    }
}

TEST(MapController, AMapClosedUnderAFingerHoldsNoWorkBack)
{
    Testing::RunningMap map(SIDE, SIDE);
    WayvexApp::getView()->onPointerPressed(SIDE / 2, SIDE / 2);
    kdStopJobVRL(WayvexApp::JOB_MAP);
    EXPECT_TRUE(runsNormalWork(map));
}

/// An application that goes in the background may be ended there, and what it still had to store is lost.
TEST(MapController, AMapPausedUnderAFingerHoldsNoWorkBack)
{
    Testing::RunningMap map(SIDE, SIDE);
    WayvexApp::getView()->onPointerPressed(SIDE / 2, SIDE / 2);
    map.host().postEvent({KD_EVENT_VIEW_PAUSED_VRL});
    map.host().pause();
    EXPECT_TRUE(runsNormalWork(map));
}

} // namespace
