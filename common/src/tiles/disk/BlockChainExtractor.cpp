/*
 * Moves pending tiles, sorted along a Z-shaped curve, one by one into a chain until a rule ends
 * it. Both kinds of extraction share this loop and differ only in the rule, which weighs the next
 * tile against what is already taken. Tiles not taken stay in the set for the next call.
 */
#include "common/src/tiles/disk/BlockChainExtractor.h"

#include <algorithm>

namespace Orvik::Manager::Disk::Core {

namespace {

constexpr float GOOD_FILL_OF_ONE_BLOCK = 0.9F;
constexpr float GOOD_FILL_OF_TWO_BLOCKS = 0.6F;

/// The place of a tile's 2 x 2 group on a Z-shaped curve through the file's square.
unsigned mortonCode(TileIndex index)
{
    unsigned code = 0;
    // Bit 0 of both coordinates is left out, so a group shares one code: indices 386 and 387 (3 *
    // 128 + 2 and + 3) both give 3.
    for (unsigned bit = 1; bit < FILE_SIDE_BITS; ++bit)
        code |= ((index >> bit & 1U) | (index >> (FILE_SIDE_BITS + bit) & 1U) << 1) << 2 * (bit - 1);
    return code;
}

size_t roomInOneBlock(size_t tileCount)
{
    return BlockChain::freeSpaceInLeadBlock(1, tileCount);
}

size_t roomInTwoBlocks(size_t tileCount)
{
    return BlockChain::freeSpaceInLeadBlock(2, tileCount) + BLOCK_DATA_SIZE;
}

bool fillsWell(size_t size, size_t room, float share)
{
    // Without the first test, 40000 bytes would count as a good fill of one block and end a chain
    // that has already grown into its second.
    return size < room && share < static_cast<float>(size) / static_cast<float>(room);
}

} // namespace

bool BlockChainExtractor::areTilesFitIntoResidualBlock() const
{
    return BlockChain::fitsResidualBlock(tiles_.size(), dataSizeOf(tiles_));
}

vboost::shared_ptr<BlockChain> BlockChainExtractor::extractBestBlockChain()
{
    return extract(packTightly);
}

vboost::shared_ptr<BlockChain> BlockChainExtractor::extractBlockChainWithAllTiles()
{
    return extract(packAll);
}

BlockChainExtractor::Verdict BlockChainExtractor::packTightly(size_t count, size_t sum, size_t next)
{
    if (sum + next <= roomInOneBlock(count + 1))
        return Verdict::TAKE;
    if (fillsWell(sum, roomInOneBlock(count), GOOD_FILL_OF_ONE_BLOCK))
        return Verdict::CLOSE;
    if (sum + next <= roomInTwoBlocks(count + 1))
        return Verdict::TAKE;
    // With a sum of 0 nothing fills well, so the first tile is taken whatever its size and no
    // chain comes out empty.
    return fillsWell(sum, roomInTwoBlocks(count), GOOD_FILL_OF_TWO_BLOCKS) ? Verdict::CLOSE : Verdict::TAKE_AND_CLOSE;
}

BlockChainExtractor::Verdict BlockChainExtractor::packAll(size_t count, size_t sum, size_t next)
{
    return BlockChain::furtherBlocksFor(count + 1, sum + next) <= MAX_FURTHER_BLOCKS ? Verdict::TAKE : Verdict::CLOSE;
}

vboost::shared_ptr<BlockChain> BlockChainExtractor::extract(Rule rule)
{
    std::vector<std::pair<unsigned, TileIndex>> order;
    order.reserve(tiles_.size());
    for (const auto& [index, blob] : tiles_)
        order.emplace_back(mortonCode(index), index);
    std::sort(order.begin(), order.end());

    TileMap taken;
    size_t sum = 0;
    for (const auto& [code, index] : order) {
        const size_t size = tiles_.at(index)->bytes().size();
        const Verdict verdict = rule(taken.size(), sum, size);
        if (verdict == Verdict::CLOSE)
            break;
        // The loop walks copied indices, so removing the tile from the set does not disturb it.
        taken.insert(tiles_.extract(index));
        sum += size;
        if (verdict == Verdict::TAKE_AND_CLOSE || taken.size() == MAX_TILES_IN_CHAIN)
            break;
    }
    return BlockChain::build(taken, allocate_);
}

} // namespace Orvik::Manager::Disk::Core
