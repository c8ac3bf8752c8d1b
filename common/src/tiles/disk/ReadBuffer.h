#pragma once

#include "common/src/tiles/disk/BlockChain.h"

#include <optional>
#include <vector>

namespace Orvik::Manager::Disk::Core {

/// The tiles of one stored chain, as read, and the blocks that the chain takes beside its lead block.
struct ChainTiles {
    BlockNumber lead = NO_BLOCK;
    std::vector<BlockNumber> furtherBlocks;
    /// In chain order, each index once.
    std::vector<std::pair<TileIndex, TileBlob>> tiles;

    /// Null when the chain does not list the tile.
    [[nodiscard]] TileBlob find(TileIndex index) const;
};

class AbstractReadBufferDelegate {
public:
    /// The tiles of a valid chain, or nothing.
    virtual std::optional<ChainTiles> readBlockChain(BlockNumber lead) = 0;

protected:
    ~AbstractReadBufferDelegate() = default;
};

/// Keeps the tiles of the chains that were last read from one file, since the next tile wanted is usually a
/// neighbour. A tile is handed out as it was read, to every reader: blobs are not changed once made.
class ReadBuffer {
public:
    ReadBuffer(AbstractReadBufferDelegate& delegate, size_t capacity) : delegate_(delegate), capacity_(capacity) {}

    /// Null when the chain cannot be read or does not list the tile.
    TileBlob read(BlockNumber lead, TileIndex index);

    /// For a chain that is about to be deleted: adds its tiles to `tiles` and forgets it. Gives the chain's further
    /// blocks; nothing if it cannot be read.
    std::optional<std::vector<BlockNumber>> readAllTilesFromChainAndRemoveItFromQueue(BlockNumber lead, TileMap& tiles);

    void forget(BlockNumber lead);

private:
    struct Kept {
        ChainTiles chain;
        /// Greater for the more recently used.
        uint64_t usedAt;
    };
    using Chains = std::vector<Kept>;

    Chains::iterator find(BlockNumber lead);

    AbstractReadBufferDelegate& delegate_;
    size_t capacity_;
    /// In no order: a chain that is used again is only stamped anew, and one read from the file takes the place of
    /// the least recently used.
    Chains chains_;
    uint64_t uses_ = 0;
};

} // namespace Orvik::Manager::Disk::Core
