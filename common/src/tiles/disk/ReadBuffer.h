#pragma once

#include "common/src/tiles/disk/BlockChain.h"

#include <list>

namespace Orvik::Manager::Disk::Core {

class AbstractReadBufferDelegate {
public:
    /// A valid chain, or null.
    virtual vboost::shared_ptr<BlockChain> readBlockChain(BlockNumber lead) = 0;

protected:
    ~AbstractReadBufferDelegate() = default;
};

/// Keeps the chains that were last read from one file, since the next tile wanted is usually a neighbour.
class ReadBuffer {
public:
    ReadBuffer(AbstractReadBufferDelegate& delegate, size_t capacity) : delegate_(delegate), capacity_(capacity) {}

    /// Null when the chain cannot be read or does not list the tile.
    TileBlob read(BlockNumber lead, TileIndex index);

    /// For a chain that is about to be deleted: adds its tiles to `tiles` and forgets it. Null if it cannot be read.
    vboost::shared_ptr<BlockChain> readAllTilesFromChainAndRemoveItFromQueue(BlockNumber lead, TileMap& tiles);

    void forget(BlockNumber lead);

private:
    using Chains = std::list<vboost::shared_ptr<BlockChain>>;

    Chains::iterator find(BlockNumber lead);

    AbstractReadBufferDelegate& delegate_;
    size_t capacity_;
    /// The most recently used first.
    Chains chains_;
};

} // namespace Orvik::Manager::Disk::Core
