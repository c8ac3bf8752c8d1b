/*
 * Times a map frame of the engine's Renderer against DirectFrame, which draws the same tiles with
 * plain GL. Both draw on one surface, from the same picture and over the same grid. One frame of
 * each is captured first and compared, and the program fails without a report if they differ.
 * After that it reports two ratios, one with the default clock and one with this thread's CPU
 * time.
 */
#include "bench/DirectFrame.h"
#include "bench/Ratio.h"
#include "common/src/map/Camera.h"
#include "common/src/map/render/RenderObjects.h"
#include "common/src/map/render/Renderer.h"
#include "common/src/render/ResourceManager.h"
#include "common/src/settings/Settings.h"
#include "common/src/tiles/Raster.h"
#include "tests/support/Host.h"
#include "tests/support/tiles/TileFixtures.h"

#include <cstdio>
#include <cstdlib>

namespace {

using Bench::DirectFrame;
using Testing::Picture;

constexpr int ZOOM = 15;
// Zoom 15 has 32,768 tiles each way, so the grid's last corner, at most 30,008, is still inside
// the world.
constexpr int FIRST_TILE = 30'000;

Vertex2i cornerOf(int column, int row)
{
    return Positionable::getPosition(FIRST_TILE + column, FIRST_TILE + row, ZOOM);
}

// The picture is encoded once but decoded for every place, so each rectangle has a tile of its
// own, as each has its own texture in DirectFrame. A tile's far corner is the near corner of its
// diagonal neighbour.
RenderObjects gridOf(const Picture& picture)
{
    RenderObjects objects({});
    const IO::Bytes blob = Testing::tileBlob(picture.png());
    for (int row = 0; row < DirectFrame::ROWS; ++row) {
        for (int column = 0; column < DirectFrame::COLUMNS; ++column) {
            const auto tile = Testing::decodeTile({FIRST_TILE + column, FIRST_TILE + row, ZOOM, Orvik::TL_MAP}, blob);
            objects.rasterLayer1.rects.push_back(
                {vboost::static_pointer_cast<Raster>(tile), cornerOf(column, row), cornerOf(column + 1, row + 1)});
        }
    }
    return objects;
}

void lookAtGrid(Camera& camera)
{
    camera.getFlipSwitch().switchTo(Switch::State::ON, true);
    camera.setSize(DirectFrame::WIDTH, DirectFrame::HEIGHT);
    // The middle of the grid, found by adding half the difference to the first corner, which
    // avoids adding two large int coordinates.
    camera.setPosition(cornerOf(0, 0) + (cornerOf(DirectFrame::COLUMNS, DirectFrame::ROWS) - cornerOf(0, 0)) / 2);
    camera.setMainZoom(ZOOM);
    // Comes last, once the size, position and zoom are set.
    camera.constructTransform();
}

// A distance of 8 still passes and 9 does not. The loops follow the size of a, so b must be at
// least as large.
bool looksAlike(const Picture& a, const Picture& b)
{
    constexpr int FILTER_ROUNDING = 8;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (Testing::colorDistance(a.at(x, y), b.at(x, y)) > FILTER_ROUNDING)
                return false;
        }
    }
    return true;
}

} // namespace

int main()
{
    const Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    const Phone::EglSurface surface(DirectFrame::WIDTH, DirectFrame::HEIGHT);
    Settings settings;
    settings.hd.set(true);
    // The camera is built after HD is switched on, and the renderer keeps a pointer to it, so it
    // must outlive the drawing.
    Camera camera(settings);
    lookAtGrid(camera);
    Render::ResourceManager resources;
    Renderer renderer(resources);
    renderer.setCamera(&camera);

    const Picture tile = Picture::quartered(DirectFrame::TILE_PIXELS, DirectFrame::TILE_PIXELS);
    const RenderObjects objects = gridOf(tile);
    const DirectFrame direct(tile);
    const auto engine = [&] {
        renderer.beginFrame();
        renderer.paintMap(objects);
        // Waits as DirectFrame::draw does, so that both sides are timed to the finished frame.
        glFinish();
    };
    const auto floor = [&] { direct.draw(); };

    // The engine's frame has to be captured before the floor paints over it on the same surface.
    // This also leaves the first frame of each out of the timing.
    engine();
    const Picture drawn = Picture::of(surface);
    floor();
    if (!looksAlike(drawn, Picture::of(surface))) {
        std::fputs("The engine and the floor draw different frames\n", stderr);
        return EXIT_FAILURE;
    }
    Bench::report("frame", Bench::ratioOf(engine, floor, 100), 1.15);
    // The software rasteriser fills on threads of its own, so this thread's time is what it costs to issue the frame.
    Bench::report("frame-cpu", Bench::ratioOf(engine, floor, 100, Bench::NothingToTidy{}, Bench::Clock::THREAD_CPU),
                  1.1);
}
