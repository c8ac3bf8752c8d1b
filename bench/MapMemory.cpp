// The engine's live heap after browsing 20,000 different map tiles, against that after the first 2,000.

#include "bench/Ratio.h"
#include "tests/support/RunningMap.h"
#include "tests/support/heap/LiveHeap.h"

int main()
{
    constexpr int VIEW_PIXELS = 320;
    constexpr int STRIDE_TILES = 5; // More than the view and its margin, so that no tile is met twice.
    Testing::RunningMap map(VIEW_PIXELS, VIEW_PIXELS);
    Testing::RunningMap::settle();
    int browsed = 0;

    const auto heapAfter = [&](int tiles) {
        const Vertex2i stride = Positionable::getPosition(STRIDE_TILES, 0, Testing::RunningMap::ZOOM);
        while (browsed < tiles) {
            const Vertex2i next = WayvexView::map->getCamera()->getPosition() + stride;
            WayvexView::map->getCameraController().zoomTo(next, Testing::RunningMap::ZOOM, false);
            browsed += map.load();
        }
        Testing::RunningMap::settle();
        return static_cast<double>(Testing::liveHeapBytes());
    };
    const double early = heapAfter(2'000);
    Bench::report("memory", heapAfter(20'000) / early, 1.1);
}
