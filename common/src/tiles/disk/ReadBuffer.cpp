/*
 * Answers tile lookups from a small set of decoded chains and turns to the delegate only for a
 * chain that it does not hold. Every use stamps a chain from a growing counter, and the smallest
 * stamp marks the one to replace. The owner must drop a chain whose stored blocks change, or read
 * would go on giving its old tiles.
 */
#include "common/src/tiles/disk/ReadBuffer.h"

#include <algorithm>

namespace Orvik::Manager::Disk::Core {

TileBlob ChainTiles::find(TileIndex index) const
{
    const auto found =
        std::find_if(tiles.begin(), tiles.end(), [index](const auto& tile) { return tile.first == index; });
    return found != tiles.end() ? found->second : nullptr;
}

TileBlob ReadBuffer::read(BlockNumber lead, TileIndex index)
{
    if (const auto kept = find(lead); kept != chains_.end()) {
        kept->usedAt = ++uses_;
        // A kept chain is the final word: a tile that it does not list gives null without another
        // read of the file.
        return kept->chain.find(index);
    }

    auto chain = delegate_.readBlockChain(lead);
    if (!chain)
        return nullptr;
    Kept read{.chain = std::move(*chain), .usedAt = ++uses_};
    // Looked up before the chain is moved into the buffer, so the tile is returned even when the
    // capacity is 0 and nothing is kept.
    TileBlob tile = read.chain.find(index);
    if (chains_.size() < capacity_) {
        chains_.push_back(std::move(read));
    } else if (!chains_.empty()) {
        // With a capacity of 2 and stamps 5 and 3, the chain stamped 3 is overwritten.
        const auto oldest = std::min_element(chains_.begin(), chains_.end(),
                                             [](const Kept& a, const Kept& b) { return a.usedAt < b.usedAt; });
        *oldest = std::move(read);
    }
    return tile;
}

std::optional<std::vector<BlockNumber>> ReadBuffer::readAllTilesFromChainAndRemoveItFromQueue(BlockNumber lead,
                                                                                              TileMap& tiles)
{
    std::optional<ChainTiles> chain;
    if (const auto kept = find(lead); kept != chains_.end()) {
        chain = std::move(kept->chain);
        chains_.erase(kept);
    } else {
        chain = delegate_.readBlockChain(lead);
    }
    if (!chain)
        return std::nullopt;
    // A tile already in the map under the same index is replaced.
    for (auto& [index, blob] : chain->tiles)
        tiles[index] = std::move(blob);
    return std::move(chain->furtherBlocks);
}

void ReadBuffer::forget(BlockNumber lead)
{
    if (const auto kept = find(lead); kept != chains_.end())
        chains_.erase(kept);
}

ReadBuffer::Chains::iterator ReadBuffer::find(BlockNumber lead)
{
    return std::find_if(chains_.begin(), chains_.end(), [lead](const Kept& kept) { return kept.chain.lead == lead; });
}

} // namespace Orvik::Manager::Disk::Core
