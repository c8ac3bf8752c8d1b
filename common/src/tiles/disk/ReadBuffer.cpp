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
        std::rotate(chains_.begin(), kept, kept + 1);
        return chains_.front().find(index);
    }

    auto chain = delegate_.readBlockChain(lead);
    if (!chain)
        return nullptr;
    if (!chains_.empty() && chains_.size() >= capacity_)
        chains_.pop_back();
    chains_.insert(chains_.begin(), std::move(*chain));
    return chains_.front().find(index);
}

std::optional<std::vector<BlockNumber>> ReadBuffer::readAllTilesFromChainAndRemoveItFromQueue(BlockNumber lead,
                                                                                              TileMap& tiles)
{
    std::optional<ChainTiles> chain;
    if (const auto kept = find(lead); kept != chains_.end()) {
        chain = std::move(*kept);
        chains_.erase(kept);
    } else {
        chain = delegate_.readBlockChain(lead);
    }
    if (!chain)
        return std::nullopt;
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
    return std::find_if(chains_.begin(), chains_.end(), [lead](const ChainTiles& chain) { return chain.lead == lead; });
}

} // namespace Orvik::Manager::Disk::Core
