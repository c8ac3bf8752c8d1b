/*
 * Plays the input to a tile request as a network reply cut into small pieces, then ends the
 * request with an HTTP success status. Tiles handed back as found are decoded, and the run aborts
 * unless as many tiles were handed back as were asked for.
 */
#include "common/src/tiles/TilesRequest.h"
#include "fuzz/Fuzz.h"
#include "tests/support/tiles/TileFixtures.h"

#include <algorithm>
#include <cstdlib>

/// A reply, in small chunks, to a request for one tile of each layer that is decoded.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik;
    constexpr size_t CHUNK_BYTES = 29;

    Manager::InternalTileRequests tiles;
    for (const int layer : {TL_MAP, TL_METADATA, TL_SATELLITE, TL_PUBLIC_MAP})
        tiles.push_back(vboost::make_shared<Manager::InternalTileRequest>(TileID{.layer = layer}));

    size_t handedOut = 0;
    // Adds up rather than assigns, so the count holds even if the tiles come back in several
    // batches.
    const auto decode = [&handedOut](const Manager::InternalTileRequests& done) {
        handedOut += done.size();
        for (const auto& tile : done) {
            if (tile->status == Manager::TileStatus::FOUND)
                Testing::decodeTile(tile->id, {tile->result->bytes().begin(), tile->result->bytes().end()});
        }
    };
    Network::Requests::TilesRequest request(tiles, NORMAL_TILE_SCALE, "en-GB", decode);
    // The last piece may be shorter: 60 bytes arrive as 29, 29 and 2.
    for (size_t at = 0; at < size; at += CHUNK_BYTES)
        request.onBytesReceived({data + at, data + std::min(size, at + CHUNK_BYTES)});
    request.onFinished(Network::HTTP_OK);
    if (handedOut != tiles.size())
        std::abort();
    return 0;
}
