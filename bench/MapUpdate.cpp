// One update of a tilted HD map whose tiles are all in memory, against drawing a frame with direct GL calls.

#include "bench/DirectFrame.h"
#include "bench/Ratio.h"
#include "tests/support/RunningMap.h"

int main()
{
    using Bench::DirectFrame;
    const Testing::RunningMap map(DirectFrame::WIDTH, DirectFrame::HEIGHT);
    WayvexApp::get()->getSettings().hd.set(true);
    WayvexApp::get()->getSettings().camera2D.set(false);
    Testing::RunningMap::settle();

    // The floor gets a context that the engine has left no state in.
    const Phone::EglSurface surface(DirectFrame::WIDTH, DirectFrame::HEIGHT);
    const DirectFrame direct(Testing::Picture::quartered(DirectFrame::TILE_PIXELS, DirectFrame::TILE_PIXELS));
    const auto update = [] { WayvexApp::getView()->handleUpdate(); };
    Bench::report("update",
                  Bench::ratioOf(
                      update, [&] { direct.draw(); }, 100),
                  0.05);
}
