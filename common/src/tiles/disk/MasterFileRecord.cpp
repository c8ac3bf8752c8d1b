/*
 * Holds the first 64 KiB of a cache file as one byte array and reads or changes its fields in
 * place at fixed offsets. A block in use has its bit set in the bitmap, and the block that leads a
 * chain is also named by the tile table entries of the chain's tiles. Setters call touch, which
 * marks the 256-byte stretches that may have changed and the 4096-byte pieces whose CRC is out of
 * date. sealFor computes only those pieces again, so a change that bypassed touch would leave both
 * mayHaveChanged and the seal wrong.
 */
#include "common/src/tiles/disk/MasterFileRecord.h"

#include "common/src/io/LittleEndian.h"
#include "common/src/tiles/disk/BlockChain.h"
#include "common/src/util/Logger.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace Orvik::Manager::Disk::Core {

namespace {

constexpr std::array<uint8_t, 4> MAGIC = {'V', 'M', 'C', 'F'};
constexpr uint16_t FORMAT_VERSION = 1;
constexpr size_t VERSION_OFFSET = 6;
constexpr size_t TAG_OFFSET = 8;

/// Two fields that every file carries and nothing reads.
constexpr std::array<size_t, 2> CONSTANT_OFFSETS = {4, 12};
constexpr uint16_t CONSTANT = 32;

constexpr size_t BITMAP_OFFSET = 16;
constexpr size_t BITMAP_SIZE = 8192;
constexpr size_t RESIDUAL_FLAG_OFFSET = 8720;
constexpr size_t RESIDUAL_BLOCK_OFFSET = 9216;
constexpr size_t RESIDUAL_HEADER_FLAGS_OFFSET = RESIDUAL_BLOCK_OFFSET + 6;
constexpr size_t RESIDUAL_HEADER_COUNTS_SIZE = 3;
constexpr size_t TILE_TABLE_OFFSET = 32768;
constexpr size_t TILE_TABLE_SIZE = MasterFileRecord::SIZE - TILE_TABLE_OFFSET;

constexpr uint8_t RESIDUAL_HOLDS_TILES = 0;
constexpr uint8_t RESIDUAL_IS_SPENT = 1;

// Block numbers start at 1 and fill each byte from its highest bit: block 10 lies in byte 16 + 9 /
// 8 = 17, under the mask 0x80 >> 1 = 0x40.
size_t bitmapByte(size_t block)
{
    return BITMAP_OFFSET + (block - 1) / 8;
}

uint8_t bitmapMask(size_t block)
{
    return static_cast<uint8_t>(0x80U >> (block - 1) % 8);
}

constexpr size_t BITMAP_PIECES = BITMAP_SIZE / MasterFileRecord::SEALED_PIECE;
// sealFor joins the pieces with one shift operator, made for SEALED_PIECE bytes, so a shorter last
// piece would give a wrong CRC.
static_assert(BITMAP_SIZE % MasterFileRecord::SEALED_PIECE == 0 &&
              TILE_TABLE_SIZE % MasterFileRecord::SEALED_PIECE == 0);

/// Where a piece that the seal covers begins in the image: the bitmap's pieces come first, then the tile table's.
size_t pieceOffset(size_t piece)
{
    return piece < BITMAP_PIECES ? BITMAP_OFFSET + piece * MasterFileRecord::SEALED_PIECE
                                 : TILE_TABLE_OFFSET + (piece - BITMAP_PIECES) * MasterFileRecord::SEALED_PIECE;
}

// Lets touch turn an image offset into a piece number, the reverse of pieceOffset, so the two must
// agree: the bitmap has pieces 0 and 1, the table 2 to 9, and piece 3 begins at 32768 + 4096 =
// 36864.
struct SealedArea {
    size_t offset;
    size_t size;
    size_t firstPiece;
};
constexpr std::array<SealedArea, 2> SEALED_AREAS = {
    {{BITMAP_OFFSET, BITMAP_SIZE, 0}, {TILE_TABLE_OFFSET, TILE_TABLE_SIZE, BITMAP_PIECES}}};

} // namespace

void MasterFileRecord::setDefaultValues(const FileTag& tag)
{
    touch(0, SIZE);
    // Leaves every bitmap bit clear and the seal at zero, which isSealedFor takes as unsealed.
    image_.fill(0);
    std::copy(MAGIC.begin(), MAGIC.end(), image_.begin());
    IO::storeLittleEndian(&image_[VERSION_OFFSET], FORMAT_VERSION);
    std::copy(tag.begin(), tag.end(), &image_[TAG_OFFSET]);
    for (const size_t offset : CONSTANT_OFFSETS)
        IO::storeLittleEndian(&image_[offset], CONSTANT);
    BlockChain::writeHeader(endingBlock().data(), true);
    setResidualBlockValidness(true);
}

bool MasterFileRecord::areVersionMagicAndChecksumValid() const
{
    if (!std::equal(MAGIC.begin(), MAGIC.end(), image_.begin())) {
        Logger::log(Logger::LEVEL_WARNING, "Cache file magic %c%c%c%c is wrong.", image_[0], image_[1], image_[2],
                    image_[3]);
        return false;
    }
    const auto version = IO::loadLittleEndian<uint16_t>(&image_[VERSION_OFFSET]);
    // Versions 0 and 1 pass. The tag is not compared here.
    if (version > FORMAT_VERSION) {
        Logger::log(Logger::LEVEL_WARNING, "File format version %d is unsupported.", version);
        return false;
    }
    return true;
}

void MasterFileRecord::updateChecksum()
{
    IO::storeLittleEndian(&image_[SEAL_OFFSET], uint32_t{0});
    touch(SEAL_OFFSET, SEAL_SIZE);
}

/// The CRC-32 of the bitmap, the tile table and the length, put together from the CRCs of the pieces.
uint32_t MasterFileRecord::sealFor(uint64_t fileSize) const
{
    static const uLong pieceShift = crc32_combine_gen(SEALED_PIECE);
    uLong crc = crc32(0, nullptr, 0);
    for (size_t piece = 0; piece < SEALED_PIECES; ++piece) {
        // This const method fills mutable caches, so calls on one record must not overlap, those
        // through isSealedFor included.
        if (stalePieces_.test(piece)) {
            pieceCrcs_[piece] = static_cast<uint32_t>(crc32(0, &image_[pieceOffset(piece)], SEALED_PIECE));
            stalePieces_.reset(piece);
        }
        crc = piece == 0 ? pieceCrcs_[piece] : crc32_combine_op(crc, pieceCrcs_[piece], pieceShift);
    }
    std::array<uint8_t, sizeof(fileSize)> length{};
    IO::storeLittleEndian(length.data(), fileSize);
    return static_cast<uint32_t>(crc32(crc, length.data(), length.size()));
}

void MasterFileRecord::seal(uint64_t fileSize)
{
    // The seal lies at 8721, between the end of the bitmap at 8208 and the table at 32768, so
    // storing it makes no piece stale.
    IO::storeLittleEndian(&image_[SEAL_OFFSET], sealFor(fileSize));
    touch(SEAL_OFFSET, SEAL_SIZE);
}

bool MasterFileRecord::isSealedFor(uint64_t fileSize) const
{
    // No seal is zero, which a file that nobody sealed holds.
    const auto seal = IO::loadLittleEndian<uint32_t>(&image_[SEAL_OFFSET]);
    return seal != 0 && seal == sealFor(fileSize);
}

bool MasterFileRecord::isResidualBlockValid() const
{
    return image_[RESIDUAL_FLAG_OFFSET] == RESIDUAL_HOLDS_TILES;
}

// Keeps the record's flag and the residual block's own header in step. The three count bytes are
// cleared only when the block is spent; a valid block keeps its counts.
void MasterFileRecord::setResidualBlockValidness(bool valid)
{
    touch(RESIDUAL_FLAG_OFFSET);
    touch(RESIDUAL_HEADER_FLAGS_OFFSET, 1 + RESIDUAL_HEADER_COUNTS_SIZE);
    image_[RESIDUAL_FLAG_OFFSET] = valid ? RESIDUAL_HOLDS_TILES : RESIDUAL_IS_SPENT;
    image_[RESIDUAL_HEADER_FLAGS_OFFSET] = 0;
    if (!valid)
        std::fill_n(&image_[RESIDUAL_HEADER_FLAGS_OFFSET + 1], RESIDUAL_HEADER_COUNTS_SIZE, 0);
}

// The block is marked as changed when the span is handed out, not when it is written, so write
// through it before the next forgetChanges. The const overload marks nothing.
std::span<uint8_t, RESIDUAL_BLOCK_SIZE> MasterFileRecord::endingBlock()
{
    touch(RESIDUAL_BLOCK_OFFSET, RESIDUAL_BLOCK_SIZE);
    return std::span(image_).subspan<RESIDUAL_BLOCK_OFFSET, RESIDUAL_BLOCK_SIZE>();
}

std::span<const uint8_t, RESIDUAL_BLOCK_SIZE> MasterFileRecord::endingBlock() const
{
    return data().subspan<RESIDUAL_BLOCK_OFFSET, RESIDUAL_BLOCK_SIZE>();
}

bool MasterFileRecord::isBlockUsed(BlockNumber block) const
{
    return (image_[bitmapByte(block)] & bitmapMask(block)) != 0;
}

BlockNumber MasterFileRecord::nextEpmtyBlockNumber(size_t first) const
{
    for (size_t block = first; block <= std::numeric_limits<BlockNumber>::max(); ++block) {
        // A full byte is skipped whole: from block 3 the step goes to (3 + 7) / 8 * 8 = 8, and the
        // loop's increment then to 9.
        if (image_[bitmapByte(block)] == 0xFF)
            block = (block + 7) / 8 * 8;
        else if (!isBlockUsed(static_cast<BlockNumber>(block)))
            return static_cast<BlockNumber>(block);
    }
    return NO_BLOCK;
}

void MasterFileRecord::setBlockUsage(BlockNumber block, bool used)
{
    touch(bitmapByte(block));
    if (used) {
        image_[bitmapByte(block)] |= bitmapMask(block);
    } else {
        image_[bitmapByte(block)] &= static_cast<uint8_t>(~bitmapMask(block));
        // Otherwise the table would still name a block that another chain may take, and its tiles
        // would be looked for in the wrong chain.
        removeReferencesFromTableToBlock(block);
    }
}

void MasterFileRecord::setBlockIsUsedByTile(TileIndex index, BlockNumber block)
{
    setBlockUsage(block, true);
    setTableEntry(index, block);
}

BlockNumber MasterFileRecord::blockNumberForTile(TileIndex index) const
{
    return IO::loadLittleEndian<BlockNumber>(&image_[TILE_TABLE_OFFSET + sizeof(BlockNumber) * index]);
}

void MasterFileRecord::setTileNotFound(TileIndex index)
{
    setTableEntry(index, NO_BLOCK);
}

// Each block in `leads` must also be in `used`, or a table entry would go on naming a block that
// is now free.
void MasterFileRecord::keepOnly(const BlockSet& leads, const BlockSet& used)
{
    for (size_t index = 0; index < TILES_PER_FILE; ++index) {
        const BlockNumber lead = blockNumberForTile(static_cast<TileIndex>(index));
        if (lead != NO_BLOCK && !leads.test(lead))
            setTableEntry(index, NO_BLOCK);
    }
    for (size_t block = 1; block <= LAST_BLOCK; ++block) {
        if (isBlockUsed(static_cast<BlockNumber>(block)) && !used.test(block)) {
            // The bit is cleared without setBlockUsage, which would scan the whole table for each
            // block freed.
            touch(bitmapByte(block));
            image_[bitmapByte(block)] &= static_cast<uint8_t>(~bitmapMask(block));
        }
    }
}

void MasterFileRecord::removeReferencesFromTableToBlock(BlockNumber block)
{
    // This runs for every chain written. Storing each entry, changed or not, lets the compiler vectorise it.
    constexpr size_t ENTRIES_A_STRETCH = STRETCH / sizeof(BlockNumber);
    // TILES_PER_FILE must be a multiple of the entries in a stretch. Touching one byte is enough
    // for a stretch, since the table begins on a stretch boundary and no stretch crosses from one
    // sealed piece to the next.
    for (size_t first = 0; first < TILES_PER_FILE; first += ENTRIES_A_STRETCH) {
        bool removed = false;
        for (size_t index = first; index < first + ENTRIES_A_STRETCH; ++index) {
            uint8_t* const at = &image_[TILE_TABLE_OFFSET + sizeof(BlockNumber) * index];
            const auto entry = IO::loadLittleEndian<BlockNumber>(at);
            removed |= entry == block;
            IO::storeLittleEndian(at, entry == block ? NO_BLOCK : entry);
        }
        if (removed)
            touch(TILE_TABLE_OFFSET + sizeof(BlockNumber) * first);
    }
}

void MasterFileRecord::setTableEntry(size_t index, BlockNumber block)
{
    touch(TILE_TABLE_OFFSET + sizeof(BlockNumber) * index, sizeof(BlockNumber));
    IO::storeLittleEndian(&image_[TILE_TABLE_OFFSET + sizeof(BlockNumber) * index], block);
}

void MasterFileRecord::touch(size_t offset, size_t length)
{
    for (size_t stretch = offset / STRETCH; stretch <= (offset + length - 1) / STRETCH; ++stretch)
        changed_.set(stretch);
    for (const SealedArea& area : SEALED_AREAS) {
        const size_t first = std::max(offset, area.offset);
        const size_t end = std::min(offset + length, area.offset + area.size);
        // `first < end` must be tested first: for a range that ends before the area, the
        // subtraction after it would wrap. Two bytes at 36864 give (36864 - 32768) / 4096 = 1, so
        // bit 2 + 1 = 3 is set.
        for (size_t piece = (first - area.offset) / SEALED_PIECE;
             first < end && piece <= (end - 1 - area.offset) / SEALED_PIECE; ++piece)
            stalePieces_.set(area.firstPiece + piece);
    }
}

} // namespace Orvik::Manager::Disk::Core
