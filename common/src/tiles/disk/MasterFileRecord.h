#pragma once

#include "common/src/tiles/disk/CacheFormat.h"

#include <array>
#include <bitset>
#include <span>

namespace Orvik::Manager::Disk::Core {

using FileTag = std::array<uint8_t, 4>;
/// A bit for each block number.
using BlockSet = std::bitset<size_t{LAST_BLOCK} + 1>;

/// The image of a cache file's first 64 KiB, its only index: which blocks are in use, which chain holds each tile, and
/// the residual block. It does no input or output. Block numbers are never `NO_BLOCK`.
class MasterFileRecord {
public:
    static constexpr size_t SIZE = 65536;

    /// Makes it the record of an empty file.
    void setDefaultValues(const FileTag& tag);

    /// Takes every byte as changed.
    [[nodiscard]] std::span<uint8_t, SIZE> data()
    {
        changed_.set();
        stalePieces_.set();
        return image_;
    }
    [[nodiscard]] std::span<const uint8_t, SIZE> data() const { return image_; }

    /// The image is followed in stretches of this many bytes.
    static constexpr size_t STRETCH = 256;

    /// Whether any byte of that stretch may have changed since `forgetChanges`.
    [[nodiscard]] bool mayHaveChanged(size_t stretch) const { return changed_.test(stretch); }
    void forgetChanges() { changed_.reset(); }

    /// Logs what is wrong. The room for a checksum holds the seal, which is no test of the record's soundness.
    [[nodiscard]] bool areVersionMagicAndChecksumValid() const;
    /// Clears the seal: the record is about to be written, and the file to change.
    void updateChecksum();

    /// Where the seal lies, in the room that the format has for a checksum, which every writer clears.
    static constexpr size_t SEAL_OFFSET = 8721;
    static constexpr size_t SEAL_SIZE = 4;
    /// Seals the record of a file of that many bytes in which every block marked as used belongs to a chain that the
    /// tile table names: a CRC-32 of the bitmap, the tile table and the length. A writer that knows nothing of it
    /// clears it with its first change, and any other change of what it covers breaks it.
    void seal(uint64_t fileSize);
    [[nodiscard]] bool isSealedFor(uint64_t fileSize) const;

    /// What the seal covers but the length, in pieces whose CRCs are kept: resealing a file after a few changes takes
    /// the CRCs of the pieces that they touched again, not those of all 40 KiB.
    static constexpr size_t SEALED_PIECE = 4096;

    [[nodiscard]] bool isResidualBlockValid() const;
    void setResidualBlockValidness(bool valid);
    [[nodiscard]] std::span<uint8_t, RESIDUAL_BLOCK_SIZE> endingBlock();
    [[nodiscard]] std::span<const uint8_t, RESIDUAL_BLOCK_SIZE> endingBlock() const;

    [[nodiscard]] bool isBlockUsed(BlockNumber block) const;

    /// The lowest free block from `first` on, or `NO_BLOCK`.
    [[nodiscard]] BlockNumber nextEpmtyBlockNumber(size_t first) const;

    /// Freeing a block also forgets the tiles of the chain that it leads.
    void setBlockUsage(BlockNumber block, bool used);
    void setBlockIsUsedByTile(TileIndex index, BlockNumber block);

    /// The lead block of the chain that holds the tile, or `NO_BLOCK`.
    [[nodiscard]] BlockNumber blockNumberForTile(TileIndex index) const;
    void setTileNotFound(TileIndex index);

    /// Forgets the tiles of every chain that is not led by one of `leads`, and frees every block not in `used`.
    void keepOnly(const BlockSet& leads, const BlockSet& used);

private:
    void removeReferencesFromTableToBlock(BlockNumber block);
    void setTableEntry(size_t index, BlockNumber block);
    void touch(size_t offset, size_t length = 1);
    [[nodiscard]] uint32_t sealFor(uint64_t fileSize) const;

    static constexpr size_t SEALED_PIECES = (8192 + 32768) / SEALED_PIECE;

    std::array<uint8_t, SIZE> image_{};
    std::bitset<SIZE / STRETCH> changed_;
    /// The CRC-32 of each piece that the seal covers, where it is not marked as unknown.
    mutable std::array<uint32_t, SEALED_PIECES> pieceCrcs_{};
    mutable std::bitset<SEALED_PIECES> stalePieces_ = std::bitset<SEALED_PIECES>().set();
};

} // namespace Orvik::Manager::Disk::Core
