// The frames that a zoom out takes to settle, over the tiles that it has to upload, while every tile is on the disk
// and none is in memory. The floor uploads one tile a frame and draws no frame besides.

#include "bench/Ratio.h"
#include "common/src/map/CameraController.h"
#include "common/src/tiles/SimpleTileManager.h"
#include "tests/support/RunningMap.h"

namespace {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
constexpr double TARGET = 1.5;

/// Pictures reach the pipeline's listeners only once their textures are uploaded. It outlives the pipeline.
int uploadsSoFar = 0;

void countUploads()
{
    WayvexApp::get()->getGlobalDataStorage().getTileManager()->addListener(
        [](const Orvik::TileManager::Requests& done) {
            for (const auto& request : done) {
                if (request->tile && request->tile->getResourceDesc())
                    ++uploadsSoFar;
            }
        });
}

void forgetTilesInMemory()
{
    WayvexApp::get()->getGlobalDataStorage().getVisCache()->purge(true);
    Redraw::RedrawManager::notifyRedraw();
}

void settle()
{
    Testing::callHost("phone/Phone", "settle", "()V");
}

} // namespace

int main()
{
    Testing::RunningMap map(WIDTH, HEIGHT);
    Testing::RunningMap::settle();
    Maps::CameraController& camera = WayvexView::map->getCameraController();

    // Both levels reach the disk; then the finer one comes back from it.
    camera.stepZoomOut();
    settle();
    camera.stepZoomIn();
    settle();
    forgetTilesInMemory();
    Testing::RunningMap::settle();

    countUploads();
    const int framesBefore = map.frameCount();
    camera.stepZoomOut();
    settle();
    if (uploadsSoFar == 0)
        throw std::runtime_error("the zoom out uploaded nothing");
    const int frames = map.frameCount() - framesBefore;
    Bench::report("fill", static_cast<double>(frames) / uploadsSoFar, TARGET);
}
