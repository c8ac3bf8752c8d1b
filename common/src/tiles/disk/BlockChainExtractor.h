#pragma once

#include "common/src/tiles/disk/BlockChain.h"

namespace Orvik::Manager::Disk::Core {

/// Cuts chains out of a set of pending tiles, neighbours together and with little room wasted.
/// The tiles of a chain leave the set even when the chain cannot be built, in which case the result is null.
class BlockChainExtractor {
public:
    /// The set must not be empty when a chain is asked for.
    BlockChainExtractor(TileMap& tiles, BlockChain::Allocator allocate) : tiles_(tiles), allocate_(allocate) {}

    [[nodiscard]] bool areTilesFitIntoResidualBlock() const;

    /// One or two well filled blocks, or more for a large tile.
    vboost::shared_ptr<BlockChain> extractBestBlockChain();

    /// All the tiles, or as many as the limits of one chain allow.
    vboost::shared_ptr<BlockChain> extractBlockChainWithAllTiles();

private:
    enum class Verdict { TAKE, TAKE_AND_CLOSE, CLOSE };

    /// Judges the next tile of a chain that has `count` tiles of `sum` bytes so far.
    using Rule = Verdict (*)(size_t count, size_t sum, size_t next);

    static Verdict packTightly(size_t count, size_t sum, size_t next);
    static Verdict packAll(size_t count, size_t sum, size_t next);

    vboost::shared_ptr<BlockChain> extract(Rule rule);

    TileMap& tiles_;
    BlockChain::Allocator allocate_;
};

} // namespace Orvik::Manager::Disk::Core
