#pragma once

#include "common/src/tiles/disk/DiskTileStorageConfig.h"
#include "common/src/tiles/disk/ReadBuffer.h"
#include "common/src/tiles/disk/WriteBuffer.h"
#include "pal/fs/File.h"

#include <array>
#include <map>
#include <optional>

namespace Orvik::Manager::Disk::Core {

/// One open cache file. It changes on disk only when tiles are written, and always in an order that leaves it sound
/// between any two writes: a block is marked as used before it is filled, and filled before the tile table names it.
class DiskTileStorageFile final : private AbstractReadBufferDelegate, private AbstractWriteBufferDelegate {
public:
    using ReadRequests = std::map<TileIndex, InternalTileRequest*>;

    explicit DiskTileStorageFile(const DiskTileStorageConfig& config);

    /// Null when there is no sound file to open.
    static std::unique_ptr<DiskTileStorageFile> openExistingFile(const std::string& path,
                                                                 const DiskTileStorageConfig& config);

    /// Starts afresh where the file is missing or is no cache file. After any other failure, which may pass, the file
    /// is left alone and the result is null.
    static std::unique_ptr<DiskTileStorageFile> openExistingFileOrCreate(const std::string& path,
                                                                         const DiskTileStorageConfig& config);

    void readAll(const ReadRequests& requests);
    Status writeAll(const TileMap& tiles) { return writeBuffer_.write(tiles); }
    void flush() { writeBuffer_.flush(); }

private:
    vboost::shared_ptr<BlockChain> readBlockChain(BlockNumber lead) override;
    Status allocateFreeBlocks(size_t count, std::vector<BlockNumber>& numbers) override;
    void readTilesAndDeleteBlockChain(TileIndex index, TileMap& tiles) override;
    Status writeBlockChain(BlockChain& chain) override;
    Status writeResidualBlock(BlockChain& chain) override;

    Status readExistingFile(const std::string& path, bool readOnly);
    Status createNewFile(const std::string& path, const FileTag& tag);
    Status readMasterRecord();
    Status commitMasterRecord();
    void readFromResidualBlock();
    TileBlob readTile(TileIndex index);

    bool readAt(int64_t offset, std::span<uint8_t> buffer);
    /// A failure of either forgets what the record on disk holds.
    bool writeAt(int64_t offset, std::span<const uint8_t> data);
    bool flushFile();

    KDFilePtr file_;
    MasterFileRecord masterRecord_;
    /// The record as the file holds it, so that a commit writes only what changed. Empty while unknown: before a new
    /// file's first write, and after a failed write, which may have left any part of the record behind.
    std::optional<std::array<uint8_t, MasterFileRecord::SIZE>> recordOnDisk_;
    ReadBuffer readBuffer_;
    /// Last, because its destructor still uses the other members.
    WriteBuffer writeBuffer_;
};

} // namespace Orvik::Manager::Disk::Core
