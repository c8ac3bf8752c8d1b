#include "common/src/tiles/disk/ReadBuffer.h"

#include <algorithm>

namespace Orvik::Manager::Disk::Core {

TileBlob ReadBuffer::read(BlockNumber lead, TileIndex index)
{
    if (const auto kept = find(lead); kept != chains_.end()) {
        chains_.splice(chains_.begin(), chains_, kept);
        return chains_.front()->copyTileData(index);
    }

    const auto chain = delegate_.readBlockChain(lead);
    if (!chain)
        return nullptr;
    chains_.push_front(chain);
    if (chains_.size() > capacity_)
        chains_.pop_back();
    return chain->copyTileData(index);
}

vboost::shared_ptr<BlockChain> ReadBuffer::readAllTilesFromChainAndRemoveItFromQueue(BlockNumber lead, TileMap& tiles)
{
    const auto kept = find(lead);
    auto chain = kept != chains_.end() ? *kept : delegate_.readBlockChain(lead);
    forget(lead);
    if (chain) {
        for (auto& [index, blob] : chain->copyAllTiles())
            tiles[index] = std::move(blob);
    }
    return chain;
}

void ReadBuffer::forget(BlockNumber lead)
{
    if (const auto kept = find(lead); kept != chains_.end())
        chains_.erase(kept);
}

ReadBuffer::Chains::iterator ReadBuffer::find(BlockNumber lead)
{
    return std::find_if(chains_.begin(), chains_.end(),
                        [lead](const auto& chain) { return chain->leadBlockNumber() == lead; });
}

} // namespace Orvik::Manager::Disk::Core
