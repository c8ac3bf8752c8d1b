#include "common/src/tiles/disk/WriteBuffer.h"

#include "common/src/tiles/disk/BlockChainExtractor.h"

namespace Orvik::Manager::Disk::Core {

WriteBuffer::WriteBuffer(AbstractWriteBufferDelegate& delegate, size_t capacityBytes)
    : delegate_(delegate)
    , capacityBytes_(capacityBytes)
{}

WriteBuffer::~WriteBuffer()
{
    doFlush(true);
}

Status WriteBuffer::write(const TileMap& tiles)
{
    for (const auto& [index, blob] : tiles) {
        if (isStorable(blob)) {
            queue_[index] = blob;
            written_ = true;
        }
    }
    return isQueueFull() ? doWrite() : Status::OK;
}

TileBlob WriteBuffer::readFromWriteQueue(TileIndex index) const
{
    const auto queued = queue_.find(index);
    return queued != queue_.end() ? queued->second : nullptr;
}

Status WriteBuffer::doWrite()
{
    takeBackOlderChains();
    BlockChainExtractor extractor(queue_, vboost::bind<&WriteBuffer::allocateFreeBlocks>(this));
    while (isQueueFull()) {
        const auto chain = extractor.extractBestBlockChain();
        if (!chain)
            return Status::WRITE_FAILED;
        delegate_.writeBlockChain(*chain);
    }
    return Status::OK;
}

void WriteBuffer::doFlush(bool final)
{
    if (!written_)
        return;
    doWrite();
    BlockChainExtractor extractor(queue_, vboost::bind<&WriteBuffer::allocateFreeBlocks>(this));
    while (!queue_.empty()) {
        residualMode_ = final && extractor.areTilesFitIntoResidualBlock();
        const auto chain = extractor.extractBlockChainWithAllTiles();
        if (chain && residualMode_)
            delegate_.writeResidualBlock(*chain);
        else if (chain)
            delegate_.writeBlockChain(*chain);
    }
    residualMode_ = false;
}

/// A chain cannot be changed, so replacing one tile means writing its neighbours again.
void WriteBuffer::takeBackOlderChains()
{
    TileMap stored;
    for (const auto& [index, blob] : queue_)
        delegate_.readTilesAndDeleteBlockChain(index, stored);
    queue_.merge(stored);
}

Status WriteBuffer::allocateFreeBlocks(size_t count, std::vector<BlockNumber>* numbers)
{
    if (!residualMode_)
        return delegate_.allocateFreeBlocks(count, *numbers);
    *numbers = {NO_BLOCK};
    return Status::OK;
}

} // namespace Orvik::Manager::Disk::Core
