#pragma once

#include "common/src/tiles/disk/CacheFormat.h"

#include <array>
#include <span>

namespace Orvik::Manager::Disk::Core {

using FileTag = std::array<uint8_t, 4>;

/// The image of a cache file's first 64 KiB, its only index: which blocks are in use, which chain holds each tile, and
/// the residual block. It does no input or output. Block numbers are never `NO_BLOCK`.
class MasterFileRecord {
public:
    static constexpr size_t SIZE = 65536;

    /// Makes it the record of an empty file.
    void setDefaultValues(const FileTag& tag);

    [[nodiscard]] std::span<uint8_t, SIZE> data() { return image_; }

    /// Logs what is wrong. The format has room for a checksum but does not use it.
    [[nodiscard]] bool areVersionMagicAndChecksumValid() const;
    void updateChecksum();

    [[nodiscard]] bool isResidualBlockValid() const;
    void setResidualBlockValidness(bool valid);
    [[nodiscard]] std::span<uint8_t, RESIDUAL_BLOCK_SIZE> endingBlock();

    [[nodiscard]] bool isBlockUsed(BlockNumber block) const;

    /// The lowest free block from `first` on, or `NO_BLOCK`.
    [[nodiscard]] BlockNumber nextEpmtyBlockNumber(size_t first) const;

    /// Freeing a block also forgets the tiles of the chain that it leads.
    void setBlockUsage(BlockNumber block, bool used);
    void setBlockIsUsedByTile(TileIndex index, BlockNumber block);

    /// The lead block of the chain that holds the tile, or `NO_BLOCK`.
    [[nodiscard]] BlockNumber blockNumberForTile(TileIndex index) const;
    void setTileNotFound(TileIndex index);

private:
    void removeReferencesFromTableToBlock(BlockNumber block);
    void setTableEntry(size_t index, BlockNumber block);

    std::array<uint8_t, SIZE> image_{};
};

} // namespace Orvik::Manager::Disk::Core
