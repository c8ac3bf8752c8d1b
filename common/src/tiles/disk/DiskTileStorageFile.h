#pragma once

#include "common/src/tiles/disk/DiskTileStorageConfig.h"
#include "common/src/tiles/disk/ReadBuffer.h"
#include "common/src/tiles/disk/WriteBuffer.h"
#include "pal/fs/File.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Orvik::Manager::Disk::Core {

/// Enough of a lead block for the tables of a chain of up to 169 tiles: only tiles of under 200 bytes pack into longer
/// chains.
constexpr size_t CHAIN_HEAD_BYTES = 1024;

/// The tables of the chains read last, each as its lead block began: enough to read such a chain again in one call.
class KnownTables {
public:
    /// Empty when the chain is not among them.
    [[nodiscard]] std::span<const uint8_t> find(BlockNumber lead) const;
    /// Takes the place of the tables least recently remembered or used.
    void remember(BlockNumber lead, std::span<const uint8_t> tables);
    /// For tables that a read has just found still to hold.
    void use(BlockNumber lead);
    void forget(BlockNumber lead);
    void clear();

private:
    /// The chains that a screenful of tiles takes, and those around it, which the next one may take again.
    static constexpr size_t KEPT = 32;

    struct Known {
        BlockNumber lead = NO_BLOCK;
        /// Greater for the more recently used.
        uint64_t usedAt = 0;
        std::vector<uint8_t> tables;
    };

    std::array<Known, KEPT> known_;
    uint64_t uses_ = 0;
};

/// How often something happened lately; each case weighs an eighth.
class RecentShare {
public:
    void note(bool happened) { share_ += ((happened ? 1.0F : 0.0F) - share_) / 8; }
    [[nodiscard]] float share() const { return share_; }

private:
    float share_ = 0.5F;
};

/// One open cache file. It changes on disk only when tiles are written, and always in an order that leaves it sound
/// between any two writes: a block is marked as used before it is filled, and filled before the tile table names it.
/// Closing it writes out the pending tiles and, when it is known that every block marked as used belongs to a chain,
/// seals it, so that the next opening need not search it for blocks that a write cut short left behind.
class DiskTileStorageFile final : private AbstractReadBufferDelegate, private AbstractWriteBufferDelegate {
public:
    explicit DiskTileStorageFile(const DiskTileStorageConfig& config);
    DiskTileStorageFile(const DiskTileStorageFile&) = delete;
    DiskTileStorageFile& operator=(const DiskTileStorageFile&) = delete;
    ~DiskTileStorageFile();

    /// Null when there is no sound file to open.
    static std::unique_ptr<DiskTileStorageFile> openExistingFile(const std::string& path,
                                                                 const DiskTileStorageConfig& config);

    /// Starts afresh where the file is missing or is no cache file. After any other failure, which may pass, the file
    /// is left alone and the result is null.
    static std::unique_ptr<DiskTileStorageFile> openExistingFileOrCreate(const std::string& path,
                                                                         const DiskTileStorageConfig& config);

    /// Sets the request's status, and its blob unless it only checks.
    void read(TileIndex index, InternalTileRequest& request);
    Status writeAll(const TileMap& tiles);
    void flush() { writeBuffer_.flush(); }

private:
    std::optional<ChainTiles> readBlockChain(BlockNumber lead) override;
    Status allocateFreeBlocks(size_t count, std::vector<BlockNumber>& numbers) override;
    void readTilesAndDeleteBlockChain(TileIndex index, TileMap& tiles) override;
    Status writeBlockChain(BlockChain& chain) override;
    Status writeResidualBlock(BlockChain& chain) override;

    void freeUnnamedBlocks();
    void trustSealAsOpened();
    void sealIfSound();
    /// Whether the file as it stands on disk is known to mark no block that no chain takes.
    [[nodiscard]] bool isEveryUsedBlockNamed() const
    {
        return !mayHoldUnnamedBlocks_ && (recordOnDisk_ || recordOnDiskIsAsRead_);
    }
    Status readExistingFile(const std::string& path, bool readOnly);
    Status createNewFile(const std::string& path, const FileTag& tag);
    Status readMasterRecord();
    Status commitMasterRecord();
    void readFromResidualBlock();
    TileBlob readTile(TileIndex index);
    std::optional<ChainTiles> readChainTiles(BlockNumber lead, const ChainLayout& layout,
                                             std::span<const uint8_t> tables);
    ChainTiles blobsFor(BlockNumber lead, const ChainLayout& layout);
    [[nodiscard]] bool readAsExpected(std::span<const uint8_t> tables) const;
    [[nodiscard]] bool isReadAheadWorth(BlockNumber last, size_t leftInLastBlock) const;
    /// For a chain whose tables are too long to be known from the first bytes of its lead block.
    std::optional<ChainTiles> readChainImage(BlockNumber lead);

    bool readAt(int64_t offset, std::span<uint8_t> buffer);
    /// A failure of either forgets what the record on disk holds.
    bool writeAt(int64_t offset, std::span<const uint8_t> data);
    bool flushFile();
    void forgetRecordOnDisk();

    KDFilePtr file_;
    MasterFileRecord masterRecord_;
    /// The record as the file holds it, so that a commit writes only what changed. Empty while unknown: before a new
    /// file's first write, and after a failed write, which may have left any part of the record behind. A file that
    /// was opened takes it from the image at its first commit, which most openings never reach.
    std::unique_ptr<std::array<uint8_t, MasterFileRecord::SIZE>> recordOnDisk_;
    /// Until the first commit of an opened file: the file holds the image as read, but where the image marks a change.
    bool recordOnDiskIsAsRead_ = false;
    /// Whether some blocks may be marked as used that no chain named by the table takes: what a write or a deletion
    /// that failed part way leaves behind, in this life of the file or an earlier one.
    bool mayHoldUnnamedBlocks_ = true;
    /// Until the first write of an opened file: whether the record read is to be tested for its seal.
    bool sealToTest_ = false;
    /// Whether anything was written, which breaks the seal that the file had.
    bool changed_ = false;
    ReadBuffer readBuffer_;
    /// Of the chains read last and of the blocks read ahead behind them; any write forgets them.
    KnownTables knownTables_;
    /// Whether the chains read from the file lately began in the block behind the one read before.
    RecentShare aheadWouldHaveServed_;
    BlockNumber blockBehindLastRead_ = NO_BLOCK;
    /// The first bytes of the block behind the chain read last, when they were read ahead.
    std::array<uint8_t, CHAIN_HEAD_BYTES> nextHead_{};
    /// What the tables of the chain being read say.
    ChainLayout layout_;
    /// The known tables of a chain that is read again, and those that the read finds.
    std::vector<uint8_t> tablesExpected_;
    std::array<uint8_t, CHAIN_HEAD_BYTES> tablesAsRead_{};
    /// Takes what a read of a chain must pass over.
    std::unique_ptr<uint8_t[]> scratch_;
    /// Kept from one read of a chain to the next only so that their memory is.
    std::vector<uint8_t*> readTargets_;
    std::vector<std::array<uint8_t, BLOCK_HEADER_SIZE>> furtherHeaders_;
    std::vector<iovec> readPieces_;
    /// Where the read of a chain puts the later data of a tile that it lists twice, which nothing else holds.
    std::vector<TileBlob> repeatedTiles_;
    /// Last, because its destructor still uses the other members.
    WriteBuffer writeBuffer_;
};

} // namespace Orvik::Manager::Disk::Core
