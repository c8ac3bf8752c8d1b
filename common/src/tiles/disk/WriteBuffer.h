#pragma once

#include "common/src/tiles/disk/BlockChain.h"

namespace Orvik::Manager::Disk::Core {

class AbstractWriteBufferDelegate {
public:
    /// Finds free blocks and marks them as used.
    virtual Status allocateFreeBlocks(size_t count, std::vector<BlockNumber>& numbers) = 0;

    /// When a stored chain holds the tile, moves all the tiles of that chain out of the file and into `tiles`.
    virtual void readTilesAndDeleteBlockChain(TileIndex index, TileMap& tiles) = 0;
    virtual Status writeBlockChain(BlockChain& chain) = 0;
    virtual Status writeResidualBlock(BlockChain& chain) = 0;

protected:
    ~AbstractWriteBufferDelegate() = default;
};

/// Collects the tiles written to one file until there are enough to pack well, and writes the rest when it is
/// destroyed. Tiles whose chain cannot be allocated or written are lost.
class WriteBuffer {
public:
    WriteBuffer(AbstractWriteBufferDelegate& delegate, size_t capacityBytes);
    WriteBuffer(const WriteBuffer&) = delete;
    WriteBuffer& operator=(const WriteBuffer&) = delete;
    ~WriteBuffer();

    /// Takes back the tiles of the residual block. They are not written again unless other tiles are.
    void restore(TileMap residualTiles) { queue_ = std::move(residualTiles); }

    /// A tile too large for a chain is left out.
    Status write(const TileMap& tiles);
    void flush() { doFlush(false); }
    /// Writes out the pending tiles as the destructor does, possibly into the residual block.
    void flushForClosing() { doFlush(true); }

    /// Null when the tile is not pending.
    [[nodiscard]] TileBlob readFromWriteQueue(TileIndex index) const;
    [[nodiscard]] bool hasTileInWriteQueue(TileIndex index) const { return queue_.count(index) != 0; }
    [[nodiscard]] bool isQueueFull() const { return dataSizeOf(queue_) > capacityBytes_; }

private:
    Status doWrite();
    void doFlush(bool final);
    void takeBackOlderChains();
    Status allocateFreeBlocks(size_t count, std::vector<BlockNumber>* numbers);

    AbstractWriteBufferDelegate& delegate_;
    size_t capacityBytes_;
    TileMap queue_;
    bool written_ = false;
    bool residualMode_ = false;
};

} // namespace Orvik::Manager::Disk::Core
