#include "common/src/io/FileManager.h"
#include "common/src/simulator/GPXReader.h"
#include "fuzz/Fuzz.h"
#include "tests/support/ScratchMounts.h"

#include <cstdlib>

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Track::GPXReader;
    static const Testing::ScratchMounts mounts;

    // Whatever a file gave can be saved, and has as many points when it is loaded again.
    Track::UserTrack track;
    Track::UserTrack again;
    if (!IO::FileManager::replaceFile("/tmp/in.gpx", {data, size}) || !loadTrack("in.gpx", track, false) ||
        !saveTrack("out.gpx", track, false) || !loadTrack("out.gpx", again, false) ||
        again.points.size() != track.points.size())
        std::abort();
    return 0;
}
