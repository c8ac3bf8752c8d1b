/*
 * Lays tiles out as a chain of fixed-size blocks in one memory image, and reads such chains back.
 * The lead block holds a header, the numbers of the further blocks, a table of tile sizes and
 * indexes, and then data, which runs on behind the headers of the further blocks. `ChainLayout`
 * reads just the tables from the start of a lead block, while `BlockChain` holds the whole image.
 * Its accessors take counts and sizes from the image as they are, so a loaded chain has to pass
 * `isValid` or `isValidResidual` before tiles are copied out.
 */
#include "common/src/tiles/disk/BlockChain.h"

#include "common/src/io/LittleEndian.h"

#include <algorithm>
#include <array>

namespace Orvik::Manager::Disk::Core {

namespace {

constexpr std::array<uint8_t, 6> MAGIC_AND_VERSION = {'V', 'B', 'L', 'K', 1, 0};
constexpr size_t FLAGS_OFFSET = 6;
constexpr size_t BLOCK_COUNT_OFFSET = 7;
constexpr size_t TILE_COUNT_OFFSET = 8;

constexpr uint8_t LEAD_FLAG = 1;
constexpr uint8_t IN_CHAIN_FLAG = 2;

constexpr size_t BLOCK_ENTRY_SIZE = sizeof(BlockNumber);
constexpr size_t TILE_ENTRY_SIZE = sizeof(uint32_t) + sizeof(TileIndex);

uint8_t flagsOf(bool lead)
{
    return lead ? IN_CHAIN_FLAG | LEAD_FLAG : IN_CHAIN_FLAG;
}

// Other flag bits are ignored. A lead block carries both flags, value 3, and a further block
// carries 2, so neither is taken for the other.
bool hasHeader(const uint8_t* block, bool lead)
{
    return std::equal(MAGIC_AND_VERSION.begin(), MAGIC_AND_VERSION.end(), block) &&
           (block[FLAGS_OFFSET] & (IN_CHAIN_FLAG | LEAD_FLAG)) == flagsOf(lead);
}

/// Allocates room for what it is asked for and the given number of bytes behind it, and says where those are.
template <class T>
class WithBytesBehind {
public:
    using value_type = T;

    WithBytesBehind(size_t bytes, uint8_t** behind) : bytes_(bytes), behind_(behind) {}

    // `allocate_shared` converts the allocator to one for its own, larger type, so both members
    // must come along.
    template <class U>
    explicit WithBytesBehind(const WithBytesBehind<U>& other) : bytes_(other.bytes_)
                                                              , behind_(other.behind_)
    {}

    T* allocate(size_t count)
    {
        // `T` is by now the type that holds the reference counts and the tile, so the bytes begin
        // behind both. A front of 64 and 1000 bytes would make one allocation of 1064, with
        // `*behind_` 64 into it.
        const size_t front = count * sizeof(T);
        auto* room = static_cast<uint8_t*>(::operator new(front + bytes_));
        *behind_ = room + front;
        return reinterpret_cast<T*>(room);
    }

    void deallocate(T* room, size_t) { ::operator delete(room); }

    template <class U>
    bool operator==(const WithBytesBehind<U>& other) const
    {
        return bytes_ == other.bytes_;
    }

private:
    template <class U>
    friend class WithBytesBehind;

    size_t bytes_;
    uint8_t** behind_;
};

} // namespace

vboost::shared_ptr<ReadTile> ReadTile::make(size_t size)
{
    // The allocation is made before the tile, which finds its bytes through this.
    uint8_t* bytes = nullptr;
    // The copy of the allocator that stays with the tile still points at the local `bytes`, but
    // `deallocate` does not use it.
    return vboost::allocate_shared<ReadTile>(WithBytesBehind<ReadTile>(size, &bytes), &bytes, size);
}

// Lets a reader work in two steps: a head shorter than the header asks for the header, and with
// the header in, its counts say how far the tables reach.
size_t ChainLayout::tablesSize(std::span<const uint8_t> leadHead)
{
    if (leadHead.size() < BLOCK_HEADER_SIZE)
        return BLOCK_HEADER_SIZE;
    return BLOCK_HEADER_SIZE + BLOCK_ENTRY_SIZE * leadHead[BLOCK_COUNT_OFFSET] +
           TILE_ENTRY_SIZE * IO::loadLittleEndian<uint16_t>(&leadHead[TILE_COUNT_OFFSET]);
}

bool ChainLayout::readBlocks(std::span<const uint8_t> leadHead)
{
    furtherBlocks.clear();
    if (leadHead.size() < BLOCK_HEADER_SIZE || !hasHeader(leadHead.data(), true))
        return false;
    const size_t furtherCount = leadHead[BLOCK_COUNT_OFFSET];
    const size_t tileCount = IO::loadLittleEndian<uint16_t>(&leadHead[TILE_COUNT_OFFSET]);
    if (leadHead.size() < BLOCK_HEADER_SIZE + BLOCK_ENTRY_SIZE * furtherCount || tileCount > MAX_TILES_IN_CHAIN)
        return false;
    for (size_t block = 0; block < furtherCount; ++block) {
        const auto number = IO::loadLittleEndian<BlockNumber>(&leadHead[BLOCK_HEADER_SIZE + BLOCK_ENTRY_SIZE * block]);
        if (number == NO_BLOCK)
            return false;
        furtherBlocks.push_back(number);
    }
    return true;
}

bool ChainLayout::read(std::span<const uint8_t> leadHead)
{
    furtherBlocks.clear();
    tiles.clear();
    // Set before the checks, so after a head that was too short it tells how many bytes are needed
    // next.
    dataOffset = tablesSize(leadHead);
    if (leadHead.size() < dataOffset || !readBlocks(leadHead))
        return false;
    const size_t furtherCount = furtherBlocks.size();
    const size_t tileCount = IO::loadLittleEndian<uint16_t>(&leadHead[TILE_COUNT_OFFSET]);
    size_t room = BlockChain::freeSpaceInLeadBlock(furtherCount, tileCount) + furtherCount * BLOCK_DATA_SIZE;
    // Taken from the start: without tiles the tile table begins where the bytes end.
    for (const uint8_t* entry = leadHead.data() + BLOCK_HEADER_SIZE + BLOCK_ENTRY_SIZE * furtherCount;
         tiles.size() < tileCount; entry += TILE_ENTRY_SIZE) {
        const Tile tile{.index = IO::loadLittleEndian<TileIndex>(entry + sizeof(uint32_t)),
                        .size = IO::loadLittleEndian<uint32_t>(entry)};
        // `room` is what is left, so the subtraction below cannot go under zero. With 1000 left,
        // sizes of 600 and 500 fail at the second, as 400 remain.
        if (tile.size > std::min(room, MAX_TILE_SIZE) || tile.index >= TILES_PER_FILE)
            return false;
        room -= tile.size;
        tiles.push_back(tile);
    }
    return true;
}

bool ChainLayout::isFurtherBlockHeader(std::span<const uint8_t, BLOCK_HEADER_SIZE> header)
{
    return hasHeader(header.data(), false);
}

// The image is not initialised: `fill` writes all of it, and a chain meant for reading has to be
// loaded before its accessors are used.
BlockChain::BlockChain(BlockNumber leadNumber, size_t furtherBlocks)
    : image_(std::make_unique_for_overwrite<uint8_t[]>((furtherBlocks + 1) * BLOCK_SIZE))
    , count_(furtherBlocks)
    , leadNumber_(leadNumber)
{}

void BlockChain::fitToLeadBlock()
{
    const size_t named = image_[BLOCK_COUNT_OFFSET];
    // Made for one further block while the lead block names three, the image grows to four blocks.
    // The lead block alone is copied over, so the further ones have to be loaded after this call.
    if (named > count_) {
        auto larger = std::make_unique_for_overwrite<uint8_t[]>((named + 1) * BLOCK_SIZE);
        std::copy_n(image_.get(), BLOCK_SIZE, larger.get());
        image_ = std::move(larger);
    }
    // Fewer leave some room unused.
    count_ = named;
}

vboost::shared_ptr<BlockChain> BlockChain::build(const TileMap& tiles, const Allocator& allocate)
{
    const size_t furtherBlocks = furtherBlocksFor(tiles.size(), dataSizeOf(tiles));
    std::vector<BlockNumber> numbers;
    if (allocate(furtherBlocks + 1, &numbers) != Status::OK)
        return nullptr;

    auto chain = vboost::make_shared<BlockChain>(numbers.front(), furtherBlocks);
    chain->fill(tiles, std::span(numbers).subspan(1));
    return chain;
}

void BlockChain::writeHeader(uint8_t* block, bool lead)
{
    // This clears the counts as well, so they are stored afterwards.
    std::fill_n(block, BLOCK_HEADER_SIZE, 0);
    std::copy(MAGIC_AND_VERSION.begin(), MAGIC_AND_VERSION.end(), block);
    block[FLAGS_OFFSET] = flagsOf(lead);
}

size_t BlockChain::furtherBlocksFor(size_t tileCount, size_t dataSize)
{
    // Each further block adds its data but costs an entry in the lead block's table, hence the
    // divisor. If a block gained 1000 bytes net, an overhang of 2500 would need 3, and one of
    // exactly 2000 would also get 3.
    const size_t room = freeSpaceInLeadBlock(0, tileCount);
    // An exact multiple gets a spare block, as it has in the files that exist.
    return dataSize <= room ? 0 : (dataSize - room) / (BLOCK_DATA_SIZE - BLOCK_ENTRY_SIZE) + 1;
}

size_t BlockChain::freeSpaceInLeadBlock(size_t furtherBlocks, size_t tileCount)
{
    return BLOCK_DATA_SIZE - BLOCK_ENTRY_SIZE * furtherBlocks - TILE_ENTRY_SIZE * tileCount;
}

bool BlockChain::fitsResidualBlock(size_t tileCount, size_t dataSize)
{
    // The total has to stay below the limit; `isValidResidual` subtracts 1 to match.
    return BLOCK_HEADER_SIZE + TILE_ENTRY_SIZE * tileCount + dataSize < RESIDUAL_BLOCK_SIZE;
}

BlockNumber BlockChain::blockNumber(size_t block) const
{
    return IO::loadLittleEndian<BlockNumber>(&image_[BLOCK_HEADER_SIZE + BLOCK_ENTRY_SIZE * block]);
}

size_t BlockChain::tileCount() const
{
    return IO::loadLittleEndian<uint16_t>(&image_[TILE_COUNT_OFFSET]);
}

TileIndex BlockChain::tileHash(size_t entry) const
{
    return IO::loadLittleEndian<TileIndex>(tileEntry(entry) + sizeof(uint32_t));
}

TileMap BlockChain::copyAllTiles() const
{
    TileMap tiles;
    // Offsets are not stored. The step adds the size of the tile just copied and then moves on:
    // sizes 300, 200 and 50 lie at 0, 300 and 500.
    for (size_t entry = 0, offset = 0; entry < tileCount(); offset += tileSize(entry++))
        tiles.emplace(tileHash(entry), copyData(offset, tileSize(entry)));
    return tiles;
}

std::vector<std::pair<TileIndex, TileBlob>> BlockChain::copyTilesInOrder() const
{
    std::vector<std::pair<TileIndex, TileBlob>> tiles;
    tiles.reserve(tileCount());
    for (size_t entry = 0, offset = 0; entry < tileCount(); offset += tileSize(entry++)) {
        const TileIndex index = tileHash(entry);
        // Of a repeated index the first is kept; the offset still steps over the repeat's bytes.
        if (std::none_of(tiles.begin(), tiles.end(), [index](const auto& tile) { return tile.first == index; }))
            tiles.emplace_back(index, copyData(offset, tileSize(entry)));
    }
    return tiles;
}

bool BlockChain::isHeaderValid() const
{
    return hasHeader(image_.get(), true) && image_[BLOCK_COUNT_OFFSET] == count_;
}

bool BlockChain::isValid() const
{
    if (!isHeaderValid() || tileCount() > MAX_TILES_IN_CHAIN)
        return false;
    for (size_t block = 0; block < count_; ++block) {
        if (blockNumber(block) == NO_BLOCK || !hasHeader(&image_[(block + 1) * BLOCK_SIZE], false))
            return false;
    }
    return areTilesValid(freeSpaceInLeadBlock(count_, tileCount()) + count_ * BLOCK_DATA_SIZE);
}

bool BlockChain::isValidResidual() const
{
    // The fit test without data comes first, or the subtraction below could go under zero. Magic
    // and flags are not looked at here.
    return image_[BLOCK_COUNT_OFFSET] == 0 && fitsResidualBlock(tileCount(), 0) &&
           areTilesValid(RESIDUAL_BLOCK_SIZE - 1 - BLOCK_HEADER_SIZE - TILE_ENTRY_SIZE * tileCount());
}

void BlockChain::fill(const TileMap& tiles, std::span<const BlockNumber> furtherNumbers)
{
    std::fill_n(image_.get(), (count_ + 1) * BLOCK_SIZE, 0);
    writeHeader(image_.get(), true);
    image_[BLOCK_COUNT_OFFSET] = static_cast<uint8_t>(count_);
    // `dataPortion` works out from this count where the data begins, so it has to be stored before
    // any tile is copied in.
    IO::storeLittleEndian(&image_[TILE_COUNT_OFFSET], static_cast<uint16_t>(tiles.size()));
    for (size_t block = 0; block < count_; ++block) {
        IO::storeLittleEndian(&image_[BLOCK_HEADER_SIZE + BLOCK_ENTRY_SIZE * block], furtherNumbers[block]);
        writeHeader(blockData(block).data(), false);
    }

    size_t entry = 0;
    size_t offset = 0;
    for (const auto& [index, blob] : tiles) {
        std::span<const uint8_t> left = blob->bytes();
        IO::storeLittleEndian(tileEntry(entry), static_cast<uint32_t>(left.size()));
        IO::storeLittleEndian(tileEntry(entry++) + sizeof(uint32_t), index);
        while (!left.empty()) {
            const std::span<uint8_t> portion = dataPortion(offset, left.size());
            std::copy_n(left.begin(), portion.size(), portion.begin());
            offset += portion.size();
            left = left.subspan(portion.size());
        }
    }
}

uint8_t* BlockChain::tileEntry(size_t entry) const
{
    // Steps straight on from the block table without passing over headers, so the whole tile table
    // must lie in the lead block.
    return &image_[BLOCK_HEADER_SIZE + BLOCK_ENTRY_SIZE * count_ + TILE_ENTRY_SIZE * entry];
}

size_t BlockChain::tileSize(size_t entry) const
{
    return IO::loadLittleEndian<uint32_t>(tileEntry(entry));
}

bool BlockChain::areTilesValid(size_t room) const
{
    for (size_t entry = 0; entry < tileCount(); room -= tileSize(entry++)) {
        if (tileSize(entry) > std::min(room, MAX_TILE_SIZE) || tileHash(entry) >= TILES_PER_FILE)
            return false;
    }
    return true;
}

TileBlob BlockChain::copyData(size_t offset, size_t length) const
{
    const auto tile = ReadTile::make(length);
    for (size_t done = 0; done < length;) {
        const std::span<const uint8_t> portion = dataPortion(offset + done, length - done);
        std::copy(portion.begin(), portion.end(), tile->data() + done);
        done += portion.size();
    }
    return tile;
}

std::span<uint8_t> BlockChain::dataPortion(size_t offset, size_t length) const
{
    // The tables and the data form one stream through the blocks, which only the headers interrupt.
    const size_t position = BLOCK_ENTRY_SIZE * count_ + TILE_ENTRY_SIZE * tileCount() + offset;
    // With 1000 data bytes a block, position 2300 would be in image block 2, 300 bytes in, and at
    // most 700 would be given before the next header. Callers loop until they have the whole
    // length.
    const size_t inBlock = position % BLOCK_DATA_SIZE;
    return {&image_[position / BLOCK_DATA_SIZE * BLOCK_SIZE + BLOCK_HEADER_SIZE + inBlock],
            std::min(length, BLOCK_DATA_SIZE - inBlock)};
}

} // namespace Orvik::Manager::Disk::Core
