/*
 * Follows overlay tiles from the controller's request to the screen. update() lets the controller
 * schedule drawing on the worker and fill objects, the worker calls drawTile, and later frames
 * upload the pictures one by one. settle() runs this whole path, while tests that interrupt it
 * call the steps singly. Flood decides by its stamp and reach which tiles exist, and records what
 * was drawn.
 */
#include "common/src/map/overlay/SurfaceOverlayController.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "tests/common/src/map/render/MapScene.h"

#include <optional>

namespace {

using Math::Color;

/// Floods the tiles of a rectangle of the grid with one colour.
struct Flood : Overlay::SurfaceOverlay {
    std::int64_t getTileLastUpdate(unsigned x, unsigned y, unsigned) const override
    {
        // Subtracted as signed numbers, so tiles left of or above the middle get negative offsets.
        // Reach 0 is one tile, reach 1 a square of three by three.
        const Vertex2i offset = Vertex2i(x, y) - middle;
        return std::abs(offset.x) <= reach && std::abs(offset.y) <= reach ? stamp : NOTHING_TO_DRAW;
    }

    bool drawTile(unsigned x, unsigned y, unsigned, const Vertex2f&, const Vertex2f& bottomRight,
                  Overlay::Context& context) const override
    {
        drawn.emplace_back(x, y);
        sidePixels = bottomRight.x;
        context.drawTriangles({}, color);
        return true;
    }

    void onMemoryWarning() override { warned = true; }

    Vertex2i middle;
    int reach = 0;
    std::int64_t stamp = 1;
    Color color;
    bool warned = false;
    // Written by drawTile, which is const, hence mutable. Look at it after finishDrawing, when the
    // worker's tasks are through.
    mutable std::vector<Vertex2i> drawn;
    mutable float sidePixels = 0;
};

struct SurfaceOverlays : Testing::MapScene {
    SurfaceOverlays()
    {
        // The factory is shared by all contexts, so it is set before any overlay can ask for one.
        Overlay::Context::setFactory([](int width, int height) -> Overlay::Context::SharedPtr {
            return vboost::make_shared<Testing::FloodContext>(width, height);
        });
    }

    vboost::shared_ptr<Flood> add(Color color, int id, int order, int reach = 0)
    {
        auto flood = vboost::make_shared<Flood>();
        flood->middle = {TILE_X, TILE_Y};
        flood->reach = reach;
        flood->color = color;
        controller->addOverlay(flood, id, order);
        return flood;
    }

    void update()
    {
        controller->update(FRAME_MS);
        controller->fillObjects(objects);
    }

    // Lets held back tasks run, then queues a marker task of background priority behind them. Once
    // its completion is delivered, the drawing tasks before it are done.
    void finishDrawing()
    {
        bool done = false;
        worker.disableLowPriorityMode();
        worker.schedule(Tasking::makeTask([] {}, [&done] { done = true; }), Tasking::PRIORITY_BACKGROUND);
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    /// Runs frames until every tile is drawn and uploaded, and gives the colour in the middle.
    Color settle()
    {
        // At most one upload happens in a frame, so the loop needs at least as many frames as the
        // view has tiles, at most some 35 here.
        constexpr int MORE_THAN_THE_VIEW_HAS = 50;
        update();
        finishDrawing();
        for (int i = 0; i < MORE_THAN_THE_VIEW_HAS; ++i) {
            renderer.beginFrame();
            runPending();
        }
        update();
        return colorAt(0, 0);
    }

    Tasking::TaskManager& worker = *Tasking::TaskManager::getInstance();
    // Optional, so that a test can destroy the controller while its tiles are still under way.
    std::optional<Overlay::SurfaceOverlayController> controller{std::in_place, camera, resources};
};

TEST_F(SurfaceOverlays, AreDrawnInTheirOrderWithANewcomerUnderItsEquals)
{
    add(Color::red, 1, 1);
    add(Color::green, 2, 0);
    add(Color::blue, 3, 1);
    // The id 1 is taken, so this overlay is ignored in spite of its high order. Red and blue share
    // order 1, and the later blue lies beneath.
    add(Color::black, 1, 9);
    EXPECT_EQ(settle(), Color::red);
    EXPECT_EQ(colorAt(64, 0), Color::white);

    controller->removeOverlay(1);
    EXPECT_EQ(settle(), Color::blue);
}

TEST_F(SurfaceOverlays, ATileIsRedrawnOnlyForANewStampAndKeepsItsPictureMeanwhile)
{
    const auto flood = add(Color::red, 0, 0);
    settle();
    flood->color = Color::blue;
    // A changed colour alone is not noticed; the stamp is what the controller compares.
    EXPECT_EQ(settle(), Color::red);
    EXPECT_EQ(flood->drawn.size(), 1U);

    // Holds the drawing back, so both stamps arrive before the worker gets to the tile. settle()
    // releases it again.
    worker.enableLowProirityMode();
    for (const int stamp : {2, 3}) {
        flood->stamp = stamp;
        update();
        EXPECT_EQ(colorAt(0, 0), Color::red);
    }
    EXPECT_EQ(settle(), Color::blue);
    EXPECT_EQ(flood->drawn.size(), 2U) << "the second stamp replaces the task of the first";

    flood->stamp = Flood::NOTHING_TO_DRAW;
    update();
    EXPECT_EQ(colorAt(0, 0), Color::white);
    EXPECT_EQ(Testing::liveTextureCount(), 0);
}

TEST_F(SurfaceOverlays, TheViewIsDrawnNearestFirstAndAtItsDensity)
{
    const auto flood = add(Color::red, 0, 0, 100);
    // The view's middle is 3 pixels right of and 1 below the tile's corner, so no two neighbours
    // are equally far. Counted to the tiles' top left corners, the right one is 125 pixels away,
    // the lower 127, the upper 129 and the left 131.
    look(Positionable::getPosition(TILE_X, TILE_Y, ZOOM) + Vertex2i(3 * PIXEL, PIXEL), ZOOM);
    settle();
    ASSERT_EQ(flood->drawn.size(), 4U * 8);
    EXPECT_EQ(flood->drawn[0], Vertex2i(TILE_X, TILE_Y));
    EXPECT_EQ(flood->drawn[1], Vertex2i(TILE_X + 1, TILE_Y));
    EXPECT_EQ(flood->sidePixels, 128);

    settings.hd.set(true);
    // Tiles with an unchanged stamp would be kept, so they are cleared to be drawn at the new
    // density.
    controller->clear();
    settle();
    EXPECT_EQ(flood->sidePixels, 256);
}

TEST_F(SurfaceOverlays, LeavingTheViewCancelsDrawingAndUploading)
{
    const auto flood = add(Color::red, 0, 0);
    // Keeps the tile's task waiting until the camera has moved away.
    worker.enableLowProirityMode();
    update();
    lookAtTile(TILE_X + 50, TILE_Y, ZOOM);
    settle();
    EXPECT_TRUE(flood->drawn.empty());

    lookAtTile(TILE_X, TILE_Y, ZOOM);
    update();
    // The picture is drawn but no frame has begun, so its upload is still queued when the zoom
    // changes.
    finishDrawing();
    EXPECT_TRUE(Redraw::RedrawManager::hasRedrawRequests()) << "the upload needs a frame";
    lookAtTile(TILE_X, TILE_Y, ZOOM - 1);
    settle();
    EXPECT_EQ(Testing::liveTextureCount(), 0);
}

TEST_F(SurfaceOverlays, ATileUploadedJustBeforeTheContextIsLostIsDrawnAgain)
{
    add(Color::red, 0, 0);
    update();
    finishDrawing();
    // Uploads the picture, but its completion is not delivered before the context goes.
    renderer.beginFrame();

    surface.replaceContext();
    controller->onContextLost();
    renderer.onContextLost();
    resources.invalidate();
    EXPECT_EQ(settle(), Color::red);
}

TEST_F(SurfaceOverlays, TheControllerMayDieWithTilesAtEveryStage)
{
    const auto flood = add(Color::red, 0, 0, 1);
    update();
    finishDrawing();
    renderer.beginFrame();
    // The wider reach adds tiles that are only scheduled, next to those already drawn or uploaded.
    flood->reach = 2;
    update();

    controller.reset();
    finishDrawing();
    paint();
    EXPECT_EQ(Testing::liveTextureCount(), 0);
    // Only the test's own pointer is left, so no task or controller still holds the overlay.
    EXPECT_EQ(flood.use_count(), 1);
}

TEST_F(SurfaceOverlays, TheCacheIsBoundedAndAMemoryWarningHalvesIt)
{
    const auto flood = add(Color::red, 0, 0, 1000);
    for (int step = 0; step < 5; ++step) {
        // Each view has 5 by 7 tiles, and steps of 10 keep the views apart: 175 tiles in all, more
        // than the cache holds.
        lookAtTile(TILE_X + 10 * step, TILE_Y, ZOOM);
        settle();
    }
    EXPECT_EQ(Testing::liveTextureCount(), 128);

    flood->drawn.clear();
    controller->onMemoryWarning();
    EXPECT_EQ(settle(), Color::red);
    EXPECT_EQ(Testing::liveTextureCount(), 64);
    EXPECT_TRUE(flood->warned);
    // The 35 tiles in view fit into the remaining 64, so none needs drawing again.
    EXPECT_TRUE(flood->drawn.empty()) << "the view's own tiles are the last to go";
}

} // namespace
