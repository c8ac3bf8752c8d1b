#include "common/src/tiles/disk/DiskTileStorageFile.h"

#include "common/src/util/Logger.h"
#include "pal/core/Types.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvik::Manager::Disk::Core {

namespace {

constexpr size_t CHAINS_KEPT_IN_MEMORY = 8;
/// Chains are packed into one block or two; a chain read is made with room for that much before its lead block says.
constexpr size_t FURTHER_BLOCKS_EXPECTED = 1;

int64_t blockOffsetInFile(BlockNumber block)
{
    return static_cast<int64_t>(MasterFileRecord::SIZE + (block - uint64_t{1}) * BLOCK_SIZE);
}

/// The record is compared, and written, in stretches of this many bytes: a byte at a time, finding the changes would
/// cost more than writing the whole record.
constexpr size_t RECORD_STRETCH_BYTES = 256;
/// Changes closer than this are written together: one call costs more than rewriting a page of unchanged bytes.
constexpr size_t RECORD_GAP_WORTH_A_WRITE = 4096;

struct Run {
    size_t first;
    size_t end;
};

/// The stretches of the record that differ from what the file holds, in the file's order.
std::vector<Run> changedRuns(std::span<const uint8_t> image, std::span<const uint8_t> onDisk)
{
    std::vector<Run> runs;
    for (size_t first = 0; first < image.size(); first += RECORD_STRETCH_BYTES) {
        const size_t end = std::min(first + RECORD_STRETCH_BYTES, image.size());
        if (std::memcmp(&image[first], &onDisk[first], end - first) == 0)
            continue;
        if (!runs.empty() && first - runs.back().end < RECORD_GAP_WORTH_A_WRITE)
            runs.back().end = end;
        else
            runs.push_back({first, end});
    }
    return runs;
}

bool isMissing(const std::string& path)
{
    KDStat stat;
    kdSetError(0);
    return kdStat(path.c_str(), &stat) != 0 && kdGetError() == KD_ENOENT;
}

} // namespace

DiskTileStorageFile::DiskTileStorageFile(const DiskTileStorageConfig& config)
    : readBuffer_(*this, CHAINS_KEPT_IN_MEMORY)
    , writeBuffer_(*this, config.writeBufferSize)
{}

std::unique_ptr<DiskTileStorageFile> DiskTileStorageFile::openExistingFile(const std::string& path,
                                                                           const DiskTileStorageConfig& config)
{
    auto file = std::make_unique<DiskTileStorageFile>(config);
    return file->readExistingFile(path, config.readOnly) == Status::OK ? std::move(file) : nullptr;
}

std::unique_ptr<DiskTileStorageFile> DiskTileStorageFile::openExistingFileOrCreate(const std::string& path,
                                                                                   const DiskTileStorageConfig& config)
{
    auto file = std::make_unique<DiskTileStorageFile>(config);
    Status status = file->readExistingFile(path, false);
    if (status == Status::NO_FILE || status == Status::NOT_A_CACHE_FILE)
        status = file->createNewFile(path, config.fileTag);
    return status == Status::OK ? std::move(file) : nullptr;
}

void DiskTileStorageFile::readAll(const ReadRequests& requests)
{
    for (const auto& [index, request] : requests) {
        bool found = false;
        if (request->onlyCheck) {
            found = writeBuffer_.hasTileInWriteQueue(index) || masterRecord_.blockNumberForTile(index) != NO_BLOCK;
        } else {
            request->result = readTile(index);
            found = request->result != nullptr;
        }
        request->status = found ? TileStatus::FOUND : TileStatus::NOT_FOUND;
    }
}

TileBlob DiskTileStorageFile::readTile(TileIndex index)
{
    if (TileBlob pending = writeBuffer_.readFromWriteQueue(index))
        return pending;
    const BlockNumber lead = masterRecord_.blockNumberForTile(index);
    return lead != NO_BLOCK ? readBuffer_.read(lead, index) : nullptr;
}

vboost::shared_ptr<BlockChain> DiskTileStorageFile::readBlockChain(BlockNumber lead)
{
    auto chain = vboost::make_shared<BlockChain>(lead, FURTHER_BLOCKS_EXPECTED);
    if (!readAt(blockOffsetInFile(lead), chain->leadBlock()))
        return nullptr;
    chain->fitToLeadBlock();
    if (!chain->isHeaderValid())
        return nullptr;
    // Blocks are given out first fit, so the further blocks of a chain mostly follow each other: each such run is read
    // at once.
    for (size_t first = 0, end = 0; first < chain->blockCount(); first = end) {
        const BlockNumber number = chain->blockNumber(first);
        if (number == NO_BLOCK)
            return nullptr;
        for (end = first + 1; end < chain->blockCount() && chain->blockNumber(end) == number + (end - first);)
            ++end;
        if (!readAt(blockOffsetInFile(number), chain->furtherBlocks(first, end - first)))
            return nullptr;
    }
    return chain->isValid() ? chain : nullptr;
}

Status DiskTileStorageFile::allocateFreeBlocks(size_t count, std::vector<BlockNumber>& numbers)
{
    numbers.clear();
    for (BlockNumber found = NO_BLOCK; numbers.size() < count; numbers.push_back(found)) {
        found = masterRecord_.nextEpmtyBlockNumber(found + size_t{1});
        if (found == NO_BLOCK)
            return Status::WRITE_FAILED;
    }

    for (const BlockNumber block : numbers)
        masterRecord_.setBlockUsage(block, true);
    const Status status = commitMasterRecord();
    if (status != Status::OK) {
        for (const BlockNumber block : numbers)
            masterRecord_.setBlockUsage(block, false);
    }
    return status;
}

void DiskTileStorageFile::readTilesAndDeleteBlockChain(TileIndex index, TileMap& tiles)
{
    const BlockNumber lead = masterRecord_.blockNumberForTile(index);
    if (lead == NO_BLOCK)
        return;

    const auto chain = readBuffer_.readAllTilesFromChainAndRemoveItFromQueue(lead, tiles);
    if (chain && tiles.count(index) == 0) {
        Logger::log(Logger::LEVEL_WARNING, "Warning! ReadBuffer::readAllTilesFromChainAndRemoveItFromQueue: chain does "
                                           "not has an expected tile.");
    }
    masterRecord_.setBlockUsage(lead, false);
    for (size_t block = 0; chain && block < chain->blockCount(); ++block)
        masterRecord_.setBlockUsage(chain->blockNumber(block), false);
    if (commitMasterRecord() != Status::OK) {
        Logger::log(Logger::LEVEL_WARNING,
                    "WARN DiskTileStorageFile::readTilesAndDeleteBlockChain: failed to commit master record.");
    }
}

Status DiskTileStorageFile::writeBlockChain(BlockChain& chain)
{
    // In a damaged file the table may still name the block, although the bitmap gave it out as free.
    const BlockNumber lead = chain.leadBlockNumber();
    masterRecord_.setBlockUsage(lead, false);
    readBuffer_.forget(lead);

    if (!writeAt(blockOffsetInFile(lead), chain.leadBlock()))
        return Status::WRITE_FAILED;
    for (size_t block = 0; block < chain.blockCount(); ++block) {
        if (!writeAt(blockOffsetInFile(chain.blockNumber(block)), chain.blockData(block)))
            return Status::WRITE_FAILED;
    }

    for (size_t entry = 0; entry < chain.tileCount(); ++entry)
        masterRecord_.setBlockIsUsedByTile(chain.tileHash(entry), lead);
    commitMasterRecord();
    return flushFile() ? Status::OK : Status::WRITE_FAILED;
}

Status DiskTileStorageFile::writeResidualBlock(BlockChain& chain)
{
    std::copy_n(chain.leadBlock().begin(), RESIDUAL_BLOCK_SIZE, masterRecord_.endingBlock().begin());
    masterRecord_.setResidualBlockValidness(true);
    const Status status = commitMasterRecord();
    if (status != Status::OK)
        Logger::log(Logger::LEVEL_WARNING,
                    "WARN DiskTileStorageFile::writeResidualBlock: failed to commit master record.");
    return status;
}

Status DiskTileStorageFile::readExistingFile(const std::string& path, bool readOnly)
{
    file_.reset(kdFopen(path.c_str(), readOnly ? "rb" : "r+b"));
    if (!file_)
        return isMissing(path) ? Status::NO_FILE : Status::OPEN_FAILED;
    if (const Status status = readMasterRecord(); status != Status::OK)
        return status;

    if (masterRecord_.isResidualBlockValid())
        readFromResidualBlock();
    // On disk the residual block stays valid until a write commits the record.
    masterRecord_.setResidualBlockValidness(false);
    return Status::OK;
}

Status DiskTileStorageFile::createNewFile(const std::string& path, const FileTag& tag)
{
    if (kdMkdirAllVRL(path.c_str()) != 0)
        Logger::log(Logger::LEVEL_WARNING, "WARN Failed to make dir for a new file.");
    file_.reset(kdFopen(path.c_str(), "w+b"));
    masterRecord_.setDefaultValues(tag);
    if (file_ && commitMasterRecord() == Status::OK)
        return Status::OK;

    file_.reset();
    kdRemove(path.c_str());
    return Status::WRITE_FAILED;
}

Status DiskTileStorageFile::readMasterRecord()
{
    recordOnDisk_.reset();
    if (readAt(0, masterRecord_.data())) {
        if (!masterRecord_.areVersionMagicAndChecksumValid())
            return Status::NOT_A_CACHE_FILE;
        recordOnDisk_.emplace();
        std::copy_n(masterRecord_.data().begin(), MasterFileRecord::SIZE, recordOnDisk_->begin());
        return Status::OK;
    }

    Logger::log(Logger::LEVEL_WARNING, "WARN Failed to read master file record.");
    KDStat stat;
    const bool isShort = kdFstat(file_.get(), &stat) == 0 && stat.size < static_cast<int64_t>(MasterFileRecord::SIZE);
    return isShort ? Status::NOT_A_CACHE_FILE : Status::READ_FAILED;
}

Status DiskTileStorageFile::commitMasterRecord()
{
    masterRecord_.updateChecksum();
    const std::span<const uint8_t> image = masterRecord_.data();
    if (!recordOnDisk_) {
        if (!writeAt(0, image))
            return Status::WRITE_FAILED;
        recordOnDisk_.emplace();
        std::copy(image.begin(), image.end(), recordOnDisk_->begin());
        return Status::OK;
    }
    // Backwards, from the tile table to the bitmap: a commit cut short leaves unnamed blocks marked as used, never free
    // blocks that the table still names, and the residual block holds its tiles before its flag says so.
    const std::vector<Run> runs = changedRuns(image, *recordOnDisk_);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const auto changed = image.subspan(run->first, run->end - run->first);
        if (!writeAt(static_cast<int64_t>(run->first), changed))
            return Status::WRITE_FAILED;
        std::copy(changed.begin(), changed.end(), recordOnDisk_->begin() + static_cast<ptrdiff_t>(run->first));
    }
    return Status::OK;
}

void DiskTileStorageFile::readFromResidualBlock()
{
    BlockChain chain(NO_BLOCK, 0);
    std::copy_n(masterRecord_.endingBlock().begin(), RESIDUAL_BLOCK_SIZE, chain.leadBlock().begin());
    if (chain.isValidResidual())
        writeBuffer_.restore(chain.copyAllTiles());
}

bool DiskTileStorageFile::readAt(int64_t offset, std::span<uint8_t> buffer)
{
    return kdFreadAtVRL(buffer.data(), buffer.size(), 1, offset, file_.get()) == 1;
}

bool DiskTileStorageFile::writeAt(int64_t offset, std::span<const uint8_t> data)
{
    if (kdFseek(file_.get(), offset, KD_SEEK_SET) == 0 && kdFwrite(data.data(), data.size(), 1, file_.get()) == 1)
        return true;
    recordOnDisk_.reset();
    return false;
}

bool DiskTileStorageFile::flushFile()
{
    if (kdFflush(file_.get()) == 0)
        return true;
    recordOnDisk_.reset();
    return false;
}

} // namespace Orvik::Manager::Disk::Core
