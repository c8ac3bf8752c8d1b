#include "fuzz/Fuzz.h"
#include "tests/support/jams/JamsFixtures.h"

#include <algorithm>

/// A styles document, a zero byte, and a reply that is then drawn in those styles, or in sound ones if they are none.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr size_t TILES_DRAWN = 16;
    static const auto soundStyles = Testing::jamsStyles();

    const std::uint8_t* end = data + size;
    const std::uint8_t* zero = std::find(data, end, 0);
    const auto styles = JamsStyleTable::parse({data, zero});
    const auto jams =
        Testing::decodeJams({zero == end ? end : zero + 1, end}, {1000, 1000}, 16, styles ? styles : soundStyles);
    if (!jams)
        return 0;

    std::vector<Vertex2i> tiles;
    jams->getAllTilesWithTracks(tiles);
    tiles.resize(std::min(tiles.size(), TILES_DRAWN));
    for (const Vertex2i& tile : tiles) {
        Testing::RecordingContext context;
        jams->drawTile(tile, {0, 0}, {128, 128}, context, /*night=*/tile.x % 2 != 0);
    }
    return 0;
}
