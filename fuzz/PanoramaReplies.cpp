/*
 * Reads the input as a nearest-node reply, as a tile and as a node. A node that parses is shown in
 * a viewer, zoomed and loaded, and the thoroughfare nearest to a fixed point, if there is one, is
 * followed.
 */
#include "fuzz/Fuzz.h"
#include "panoramas/data/StreetViewDataManager.h"
#include "tests/panoramas/ScriptedViewer.h"
#include "tests/support/Host.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace StreetView;
    static Testing::Host host;

    const std::string_view reply = IO::asText({data, size});
    Testing::readReply<NearestNodeIdByPositionRequest, NodeIdData>(LatLon(), reply);
    StreetViewDataManager::decodeTile({data, size});
    if (const auto node = Testing::readNode(reply)) {
        Testing::ScriptedViewer viewer(480, 800);
        viewer.show(node);
        viewer.controller.setScale(2);
        viewer.load();
        if (const auto near = viewer.scene.getNearestThoroughfare({240, 600}))
            viewer.controller.setNodeById(near->href);
    }
    // The viewer has been destroyed by now, so whatever is still queued runs without it.
    host.runPending();
    return 0;
}
