#pragma once

#include "common/src/tiles/disk/CacheFormat.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Orvik::Manager::Disk::Core {

/// What the first bytes of a lead block say about its chain: enough to read its tiles without an image of the chain.
struct ChainLayout {
    struct Tile {
        TileIndex index;
        size_t size;
    };

    /// Where in a lead block the tile data begin: the bytes that hold all that this says.
    static size_t tablesSize(std::span<const uint8_t> leadHead);

    /// The first bytes of a lead block that hold its block table, however many further blocks it has.
    static constexpr size_t BLOCK_TABLE_HEAD_SIZE = BLOCK_HEADER_SIZE + sizeof(BlockNumber) * MAX_FURTHER_BLOCKS;

    /// As `read`, for the further blocks alone; `tiles` is left as it was.
    bool readBlocks(std::span<const uint8_t> leadHead);

    /// Takes what the bytes say, keeping the memory that it has; false unless they begin a sound lead block and hold
    /// all its tables. The further blocks' own headers are still to be checked.
    bool read(std::span<const uint8_t> leadHead);

    /// The test that a further block of a chain passes.
    static bool isFurtherBlockHeader(std::span<const uint8_t, BLOCK_HEADER_SIZE> header);

    std::vector<BlockNumber> furtherBlocks;
    /// In chain order, which is the order of their data.
    std::vector<Tile> tiles;
    size_t dataOffset = 0;
};

/// The image of a few tiles packed into a lead block and its further blocks. A chain is built or read whole and never
/// changed. The tiles of one that was read may be touched only after `isValid` or `isValidResidual` has passed.
class BlockChain {
public:
    /// Gives the asked number of blocks, the lead block first.
    using Allocator = vboost::callback<Status(size_t, std::vector<BlockNumber>*)>;

    /// Room to read a chain into; its bytes are undefined until then.
    BlockChain(BlockNumber leadNumber, size_t furtherBlocks);

    /// Once the lead block has been read into a chain made with room for some guessed number of further blocks:
    /// makes room for as many as the lead block names, keeping the lead block.
    void fitToLeadBlock();

    /// The tiles must be within the limits of one chain. Null when no blocks are to be had.
    static vboost::shared_ptr<BlockChain> build(const TileMap& tiles, const Allocator& allocate);

    /// Fills in the header of a block, with counts of zero.
    static void writeHeader(uint8_t* block, bool lead);

    static size_t furtherBlocksFor(size_t tileCount, size_t dataSize);
    static size_t freeSpaceInLeadBlock(size_t furtherBlocks, size_t tileCount);
    static bool fitsResidualBlock(size_t tileCount, size_t dataSize);

    [[nodiscard]] BlockNumber leadBlockNumber() const { return leadNumber_; }
    [[nodiscard]] std::span<uint8_t> leadBlock() { return {image_.get(), BLOCK_SIZE}; }

    /// These count and index the further blocks.
    [[nodiscard]] size_t blockCount() const { return count_; }
    [[nodiscard]] BlockNumber blockNumber(size_t block) const;
    [[nodiscard]] std::span<uint8_t> blockData(size_t block) { return furtherBlocks(block, 1); }
    /// The further blocks from `first` on, which follow each other in the image.
    [[nodiscard]] std::span<uint8_t> furtherBlocks(size_t first, size_t count)
    {
        return {&image_[(first + 1) * BLOCK_SIZE], count * BLOCK_SIZE};
    }

    [[nodiscard]] size_t tileCount() const;
    [[nodiscard]] TileIndex tileHash(size_t entry) const;

    [[nodiscard]] TileMap copyAllTiles() const;
    /// In chain order; a tile listed twice only once, as the first entry gives it.
    [[nodiscard]] std::vector<std::pair<TileIndex, TileBlob>> copyTilesInOrder() const;

    /// Needs only the lead block.
    [[nodiscard]] bool isHeaderValid() const;
    [[nodiscard]] bool isValid() const;

    /// The test for a lead block that holds the residual block of a master record.
    [[nodiscard]] bool isValidResidual() const;

private:
    void fill(const TileMap& tiles, std::span<const BlockNumber> furtherNumbers);

    [[nodiscard]] uint8_t* tileEntry(size_t entry) const;
    [[nodiscard]] size_t tileSize(size_t entry) const;
    [[nodiscard]] bool areTilesValid(size_t room) const;
    [[nodiscard]] TileBlob copyData(size_t offset, size_t length) const;

    /// The part of a stretch of the data stream that lies in the block in which the stretch begins.
    [[nodiscard]] std::span<uint8_t> dataPortion(size_t offset, size_t length) const;

    std::unique_ptr<uint8_t[]> image_;
    size_t count_;
    BlockNumber leadNumber_;
};

} // namespace Orvik::Manager::Disk::Core
