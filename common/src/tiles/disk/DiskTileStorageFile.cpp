#include "common/src/tiles/disk/DiskTileStorageFile.h"

#include "common/src/util/Logger.h"
#include "pal/core/Types.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Orvik::Manager::Disk::Core {

namespace {

constexpr size_t CHAINS_KEPT_IN_MEMORY = 8;
/// Chains are packed into one block or two; a chain read is made with room for that much before its lead block says.
constexpr size_t FURTHER_BLOCKS_EXPECTED = 1;
/// What a read call costs beside the bytes that it copies, as the number of bytes that would cost as much: a system
/// call is dear where the kernel guards itself against the processor's speculation.
constexpr size_t CALL_COST_IN_BYTES = 16384;

int64_t blockOffsetInFile(BlockNumber block)
{
    return static_cast<int64_t>(MasterFileRecord::SIZE + (block - uint64_t{1}) * BLOCK_SIZE);
}

/// Changes closer than this are written together: one call costs more than rewriting a page of unchanged bytes.
constexpr size_t RECORD_GAP_WORTH_A_WRITE = 4096;

struct Run {
    size_t first;
    size_t end;
};

/// The stretches of the record that differ from what the file holds, in the file's order. Only those that may have
/// changed are compared: a byte at a time, finding the changes would cost more than writing the whole record. Without
/// `onDisk`, the file is known to hold the rest of the record, and every stretch that may have changed is taken.
std::vector<Run> changedRuns(const MasterFileRecord& record, const uint8_t* onDisk)
{
    constexpr size_t STRETCH = MasterFileRecord::STRETCH;
    const std::span<const uint8_t> image = record.data();
    std::vector<Run> runs;
    for (size_t first = 0; first < image.size(); first += STRETCH) {
        if (!record.mayHaveChanged(first / STRETCH) ||
            (onDisk && std::memcmp(&image[first], &onDisk[first], STRETCH) == 0))
            continue;
        if (!runs.empty() && first - runs.back().end < RECORD_GAP_WORTH_A_WRITE)
            runs.back().end = first + STRETCH;
        else
            runs.push_back({first, first + STRETCH});
    }
    return runs;
}

/// The entry of a chain's tables, or null.
template <class Entries>
auto* knownOf(Entries& entries, BlockNumber lead)
{
    const auto found =
        std::find_if(std::begin(entries), std::end(entries), [lead](const auto& known) { return known.lead == lead; });
    return found != std::end(entries) ? &*found : nullptr;
}

bool isMissing(const std::string& path)
{
    KDStat stat;
    kdSetError(0);
    return kdStat(path.c_str(), &stat) != 0 && kdGetError() == KD_ENOENT;
}

} // namespace

std::span<const uint8_t> KnownTables::find(BlockNumber lead) const
{
    const Known* known = knownOf(known_, lead);
    return known ? std::span<const uint8_t>(known->tables) : std::span<const uint8_t>();
}

void KnownTables::remember(BlockNumber lead, std::span<const uint8_t> tables)
{
    Known* known = knownOf(known_, lead);
    if (!known) {
        known = &*std::min_element(known_.begin(), known_.end(),
                                   [](const Known& a, const Known& b) { return a.usedAt < b.usedAt; });
    }
    known->lead = lead;
    known->usedAt = ++uses_;
    known->tables.assign(tables.begin(), tables.end());
}

void KnownTables::use(BlockNumber lead)
{
    if (Known* known = knownOf(known_, lead))
        known->usedAt = ++uses_;
}

void KnownTables::forget(BlockNumber lead)
{
    if (Known* known = knownOf(known_, lead)) {
        known->lead = NO_BLOCK;
        known->usedAt = 0;
    }
}

void KnownTables::clear()
{
    // The places emptied are the first taken again.
    for (Known& known : known_) {
        known.lead = NO_BLOCK;
        known.usedAt = 0;
    }
}

DiskTileStorageFile::DiskTileStorageFile(const DiskTileStorageConfig& config)
    : readBuffer_(*this, CHAINS_KEPT_IN_MEMORY)
    , writeBuffer_(*this, config.writeBufferSize)
{}

DiskTileStorageFile::~DiskTileStorageFile()
{
    writeBuffer_.flushForClosing();
    sealIfSound();
}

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

Status DiskTileStorageFile::writeAll(const TileMap& tiles)
{
    trustSealAsOpened();
    return writeBuffer_.write(tiles);
}

void DiskTileStorageFile::read(TileIndex index, InternalTileRequest& request)
{
    bool found = false;
    if (request.onlyCheck) {
        found = writeBuffer_.hasTileInWriteQueue(index) || masterRecord_.blockNumberForTile(index) != NO_BLOCK;
    } else {
        request.result = readTile(index);
        found = request.result != nullptr;
    }
    request.status = found ? TileStatus::FOUND : TileStatus::NOT_FOUND;
}

TileBlob DiskTileStorageFile::readTile(TileIndex index)
{
    if (TileBlob pending = writeBuffer_.readFromWriteQueue(index))
        return pending;
    const BlockNumber lead = masterRecord_.blockNumberForTile(index);
    return lead != NO_BLOCK ? readBuffer_.read(lead, index) : nullptr;
}

std::optional<ChainTiles> DiskTileStorageFile::readBlockChain(BlockNumber lead)
{
    const BlockNumber behindLast = std::exchange(blockBehindLastRead_, NO_BLOCK);
    if (const std::span<const uint8_t> known = knownTables_.find(lead); !known.empty()) {
        // Another writer of the file may have changed the block since its tables were read: the read of the tiles takes
        // them again, and they must agree. Otherwise the block is read afresh.
        tablesExpected_.assign(known.begin(), known.end());
        if (layout_.read(tablesExpected_)) {
            if (auto chain = readChainTiles(lead, layout_, tablesExpected_)) {
                knownTables_.use(lead);
                return chain;
            }
        }
        knownTables_.forget(lead);
    }
    // A read ahead would have spared the read of these tables.
    aheadWouldHaveServed_.note(lead == behindLast);

    std::array<uint8_t, CHAIN_HEAD_BYTES> head;
    if (!readAt(blockOffsetInFile(lead), head))
        return std::nullopt;
    const size_t tablesSize = ChainLayout::tablesSize(head);
    if (tablesSize > head.size())
        return readChainImage(lead);
    if (!layout_.read(head))
        return std::nullopt;
    knownTables_.remember(lead, std::span(head).first(tablesSize));
    return readChainTiles(lead, layout_, {});
}

/// Each tile goes straight from the file into memory of its own. One read takes each run of blocks that follow each
/// other; given `tables`, the first read begins with the lead block's own tables, which must be those. The last read
/// goes on to the beginning of the block behind the chain where that is expected to spare more than it costs.
std::optional<ChainTiles> DiskTileStorageFile::readChainTiles(BlockNumber lead, const ChainLayout& layout,
                                                              std::span<const uint8_t> tables)
{
    if (!scratch_)
        scratch_ = std::make_unique_for_overwrite<uint8_t[]>(BLOCK_SIZE);
    ChainTiles chain = blobsFor(lead, layout);
    const std::vector<uint8_t*>& targets = readTargets_;

    std::vector<std::array<uint8_t, BLOCK_HEADER_SIZE>>& furtherHeaders = furtherHeaders_;
    furtherHeaders.resize(layout.furtherBlocks.size());
    std::vector<iovec>& pieces = readPieces_;
    pieces.clear();
    size_t number = lead;
    int64_t runOffset = 0;
    size_t runBytes = 0;
    const auto add = [&](void* at, size_t bytes) {
        if (bytes > 0) {
            pieces.push_back({.iov_base = at, .iov_len = bytes});
            runBytes += bytes;
        }
    };
    // Gives the bytes read, of which only the look ahead may be missing.
    const auto readRun = [&](size_t ahead) -> std::optional<size_t> {
        const size_t read = pieces.empty() ? 0 : kdFreadvAtVRL(pieces.data(), pieces.size(), runOffset, file_.get());
        const size_t wanted = runBytes;
        pieces.clear();
        runBytes = 0;
        return read + ahead >= wanted ? std::optional(read) : std::nullopt;
    };

    size_t tile = 0;
    size_t doneInTile = 0;
    bool looksAhead = false;
    const size_t lastBlock = layout.furtherBlocks.size();
    for (size_t block = 0; block <= lastBlock; ++block) {
        const size_t previous = number;
        number = block == 0 ? lead : layout.furtherBlocks[block - 1];
        if (block == 0 || number != previous + 1) {
            if (!readRun(0))
                return std::nullopt;
            runOffset = blockOffsetInFile(static_cast<BlockNumber>(number)) +
                        static_cast<int64_t>(block == 0 && tables.empty() ? layout.dataOffset : 0);
        }
        if (block == 0)
            add(tablesAsRead_.data(), tables.size());
        if (block > 0)
            add(furtherHeaders[block - 1].data(), BLOCK_HEADER_SIZE);
        size_t room = block == 0 ? BLOCK_SIZE - layout.dataOffset : BLOCK_DATA_SIZE;
        for (; tile < layout.tiles.size(); ++tile, doneInTile = 0) {
            const size_t taken = std::min(layout.tiles[tile].size - doneInTile, room);
            add(targets[tile] + doneInTile, taken);
            room -= taken;
            doneInTile += taken;
            if (doneInTile < layout.tiles[tile].size)
                break;
        }
        const bool nextFollows = block < lastBlock && layout.furtherBlocks[block] == number + 1;
        if (block == lastBlock)
            looksAhead = isReadAheadWorth(static_cast<BlockNumber>(number), room);
        if (nextFollows || looksAhead)
            add(scratch_.get(), room);
    }
    if (looksAhead)
        add(nextHead_.data(), nextHead_.size());
    if (tile < layout.tiles.size())
        return std::nullopt;
    const size_t withAhead = runBytes;
    const auto read = readRun(looksAhead ? nextHead_.size() : 0);
    if (!read || !readAsExpected(tables))
        return std::nullopt;

    const auto behind = static_cast<BlockNumber>(number + 1);
    blockBehindLastRead_ = behind;
    if (looksAhead && *read == withAhead) {
        // Whether they are a chain's tables is found out when they are used.
        const size_t tablesSize = ChainLayout::tablesSize(nextHead_);
        if (tablesSize <= nextHead_.size())
            knownTables_.remember(behind, std::span(nextHead_).first(tablesSize));
    }
    return chain;
}

/// When the block behind a chain begins the chain wanted next as often as lately, reading its beginning in the same
/// call spares as many calls; it costs the bytes of both, and those left in the chain's last block.
bool DiskTileStorageFile::isReadAheadWorth(BlockNumber last, size_t leftInLastBlock) const
{
    // The last block of a file has no block behind it.
    if (last == LAST_BLOCK || !knownTables_.find(static_cast<BlockNumber>(last + 1)).empty())
        return false;
    return aheadWouldHaveServed_.share() * static_cast<float>(CALL_COST_IN_BYTES) >
           static_cast<float>(leftInLastBlock + CHAIN_HEAD_BYTES);
}

/// Memory of its own for each tile, which `readTargets_` lists in the order of the chain's data.
ChainTiles DiskTileStorageFile::blobsFor(BlockNumber lead, const ChainLayout& layout)
{
    ChainTiles chain{.lead = lead, .furtherBlocks = layout.furtherBlocks, .tiles = {}};
    readTargets_.clear();
    repeatedTiles_.clear();
    chain.tiles.reserve(layout.tiles.size());
    for (const ChainLayout::Tile& tile : layout.tiles) {
        auto blob = ReadTile::make(tile.size);
        readTargets_.push_back(blob->data());
        // A tile listed twice is what its first entry says; the later data are read all the same, and dropped.
        if (!chain.find(tile.index))
            chain.tiles.emplace_back(tile.index, std::move(blob));
        else
            repeatedTiles_.push_back(std::move(blob));
    }
    return chain;
}

/// Every further block read says that it is one, and the lead block's tables are still those that were expected.
bool DiskTileStorageFile::readAsExpected(std::span<const uint8_t> tables) const
{
    return std::all_of(furtherHeaders_.begin(), furtherHeaders_.end(), ChainLayout::isFurtherBlockHeader) &&
           std::equal(tables.begin(), tables.end(), tablesAsRead_.begin());
}

std::optional<ChainTiles> DiskTileStorageFile::readChainImage(BlockNumber lead)
{
    const auto chain = vboost::make_shared<BlockChain>(lead, FURTHER_BLOCKS_EXPECTED);
    if (!readAt(blockOffsetInFile(lead), chain->leadBlock()))
        return std::nullopt;
    chain->fitToLeadBlock();
    if (!chain->isHeaderValid())
        return std::nullopt;
    // Blocks are given out first fit, so the further blocks of a chain mostly follow each other: each such run is read
    // at once.
    for (size_t first = 0, end = 0; first < chain->blockCount(); first = end) {
        const BlockNumber number = chain->blockNumber(first);
        if (number == NO_BLOCK)
            return std::nullopt;
        for (end = first + 1; end < chain->blockCount() && chain->blockNumber(end) == number + (end - first);)
            ++end;
        if (!readAt(blockOffsetInFile(number), chain->furtherBlocks(first, end - first)))
            return std::nullopt;
    }
    if (!chain->isValid())
        return std::nullopt;
    ChainTiles tiles{.lead = lead, .furtherBlocks = {}, .tiles = chain->copyTilesInOrder()};
    for (size_t block = 0; block < chain->blockCount(); ++block)
        tiles.furtherBlocks.push_back(chain->blockNumber(block));
    blockBehindLastRead_ =
        static_cast<BlockNumber>((tiles.furtherBlocks.empty() ? lead : tiles.furtherBlocks.back()) + 1);
    return tiles;
}

Status DiskTileStorageFile::allocateFreeBlocks(size_t count, std::vector<BlockNumber>& numbers)
{
    if (mayHoldUnnamedBlocks_)
        freeUnnamedBlocks();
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

    const auto furtherBlocks = readBuffer_.readAllTilesFromChainAndRemoveItFromQueue(lead, tiles);
    if (furtherBlocks && tiles.count(index) == 0) {
        Logger::log(Logger::LEVEL_WARNING, "Warning! ReadBuffer::readAllTilesFromChainAndRemoveItFromQueue: chain does "
                                           "not has an expected tile.");
    }
    masterRecord_.setBlockUsage(lead, false);
    for (const BlockNumber block : furtherBlocks.value_or(std::vector<BlockNumber>{}))
        masterRecord_.setBlockUsage(block, false);
    // Those of a chain that cannot be read are not known here.
    mayHoldUnnamedBlocks_ |= !furtherBlocks;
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

    bool written = writeAt(blockOffsetInFile(lead), chain.leadBlock());
    for (size_t block = 0; written && block < chain.blockCount(); ++block)
        written = writeAt(blockOffsetInFile(chain.blockNumber(block)), chain.blockData(block));
    if (!written) {
        // Nothing names the blocks, so they are free again.
        for (size_t block = 0; block < chain.blockCount(); ++block)
            masterRecord_.setBlockUsage(chain.blockNumber(block), false);
        commitMasterRecord();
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

/// Before anything of an opened file changes, which clears its seal: a file sealed as it stands holds no unnamed
/// blocks. Testing the seal costs a pass over 40 KiB, which a file that is only read never pays.
void DiskTileStorageFile::trustSealAsOpened()
{
    if (!std::exchange(sealToTest_, false))
        return;
    KDStat stat;
    if (kdFstat(file_.get(), &stat) == 0 && masterRecord_.isSealedFor(static_cast<uint64_t>(stat.size)))
        mayHoldUnnamedBlocks_ = false;
}

/// Seals a file that was written to, once every block that it marks as used is known to belong to a chain. A file
/// closed without its seal, by a kill or after a failed write, is searched at its next opening.
void DiskTileStorageFile::sealIfSound()
{
    KDStat stat;
    if (!file_ || !changed_ || !isEveryUsedBlockNamed() || kdFstat(file_.get(), &stat) != 0)
        return;
    masterRecord_.seal(static_cast<uint64_t>(stat.size));
    const auto seal =
        std::as_const(masterRecord_).data().subspan<MasterFileRecord::SEAL_OFFSET, MasterFileRecord::SEAL_SIZE>();
    writeAt(MasterFileRecord::SEAL_OFFSET, seal);
}

/// Frees the blocks that no sound chain named by the table takes, and forgets the tiles of the chains that reach into
/// a block that the file holds only part of, as a write cut short leaves it. A chain that claims a block that another
/// chain claims as well, or that its table names twice, is forgotten too: once one of them were deleted, the block
/// would be given out while the other still reads it. Where the other's claim is as its lead block, whose header says
/// so, that one stays. Only the block table of each chain tells its further blocks, so the tables of all the chains
/// are read unless every block in use leads a chain and lies whole in the file, which a file of chains of more than
/// one block never does: a file of 2,000 chains costs 2,000 reads. Hence the seal, which spares the search to a file
/// closed in order. A read that fails leaves everything as it was, to be tried again at the next allocation.
void DiskTileStorageFile::freeUnnamedBlocks()
{
    KDStat stat;
    if (kdFstat(file_.get(), &stat) != 0)
        return;
    const int64_t blockBytes = stat.size - static_cast<int64_t>(MasterFileRecord::SIZE);
    const size_t wholeBlocks = blockBytes > 0 ? static_cast<size_t>(blockBytes) / BLOCK_SIZE : 0;
    const auto isWhole = [wholeBlocks](size_t block) { return block <= wholeBlocks; };

    BlockSet leads;
    for (size_t index = 0; index < TILES_PER_FILE; ++index)
        leads.set(masterRecord_.blockNumberForTile(static_cast<TileIndex>(index)));
    leads.reset(NO_BLOCK);
    bool inDoubt = false;
    for (size_t block = 1; block <= LAST_BLOCK && !inDoubt; ++block) {
        inDoubt = masterRecord_.isBlockUsed(static_cast<BlockNumber>(block)) && (!leads.test(block) || !isWhole(block));
    }
    if (!inDoubt) {
        mayHoldUnnamedBlocks_ = false;
        return;
    }

    struct Claim {
        BlockNumber lead;
        BlockNumber block;
    };
    std::vector<Claim> furtherClaims;
    // How many chains claim each block as a further block, counted up to two.
    std::vector<uint8_t> claimsOf(size_t{LAST_BLOCK} + 1);
    std::array<uint8_t, ChainLayout::BLOCK_TABLE_HEAD_SIZE> head;
    for (size_t lead = 1; lead <= LAST_BLOCK; ++lead) {
        if (!leads.test(lead))
            continue;
        if (isWhole(lead) && !readAt(blockOffsetInFile(static_cast<BlockNumber>(lead)), head))
            return;
        if (!isWhole(lead) || !layout_.readBlocks(head) ||
            !std::all_of(layout_.furtherBlocks.begin(), layout_.furtherBlocks.end(), isWhole)) {
            leads.reset(lead);
            continue;
        }
        for (const BlockNumber block : layout_.furtherBlocks) {
            furtherClaims.push_back({static_cast<BlockNumber>(lead), block});
            claimsOf[block] = static_cast<uint8_t>(std::min(claimsOf[block] + 1, 2));
        }
    }
    const BlockSet soundLeads = leads;
    for (const Claim& claim : furtherClaims) {
        if (claimsOf[claim.block] > 1 || soundLeads.test(claim.block))
            leads.reset(claim.lead);
    }
    BlockSet used = leads;
    for (const Claim& claim : furtherClaims) {
        if (leads.test(claim.lead))
            used.set(claim.block);
    }
    masterRecord_.keepOnly(leads, used);
    mayHoldUnnamedBlocks_ = false;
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
    sealToTest_ = true;
    return Status::OK;
}

Status DiskTileStorageFile::createNewFile(const std::string& path, const FileTag& tag)
{
    if (kdMkdirAllVRL(path.c_str()) != 0)
        Logger::log(Logger::LEVEL_WARNING, "WARN Failed to make dir for a new file.");
    file_.reset(kdFopen(path.c_str(), "w+b"));
    masterRecord_.setDefaultValues(tag);
    mayHoldUnnamedBlocks_ = false;
    if (file_ && commitMasterRecord() == Status::OK)
        return Status::OK;

    file_.reset();
    kdRemove(path.c_str());
    return Status::WRITE_FAILED;
}

Status DiskTileStorageFile::readMasterRecord()
{
    forgetRecordOnDisk();
    if (readAt(0, masterRecord_.data())) {
        if (!masterRecord_.areVersionMagicAndChecksumValid())
            return Status::NOT_A_CACHE_FILE;
        // From here on, what changes in the image is marked, so the first commit writes that alone.
        masterRecord_.forgetChanges();
        recordOnDiskIsAsRead_ = true;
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
    const std::span<const uint8_t> image = std::as_const(masterRecord_).data();
    const bool asRead = std::exchange(recordOnDiskIsAsRead_, false);
    if (!recordOnDisk_ && !asRead) {
        if (!writeAt(0, image))
            return Status::WRITE_FAILED;
    } else {
        // Backwards, from the tile table to the bitmap: a commit cut short leaves unnamed blocks marked as used, never
        // free blocks that the table still names, and the residual block holds its tiles before its flag says so.
        const std::vector<Run> runs = changedRuns(masterRecord_, recordOnDisk_ ? recordOnDisk_->data() : nullptr);
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            const auto changed = image.subspan(run->first, run->end - run->first);
            if (!writeAt(static_cast<int64_t>(run->first), changed))
                return Status::WRITE_FAILED;
            if (recordOnDisk_)
                std::copy(changed.begin(), changed.end(), recordOnDisk_->begin() + static_cast<ptrdiff_t>(run->first));
        }
    }
    if (!recordOnDisk_) {
        recordOnDisk_ = std::make_unique_for_overwrite<std::array<uint8_t, MasterFileRecord::SIZE>>();
        std::copy(image.begin(), image.end(), recordOnDisk_->begin());
    }
    masterRecord_.forgetChanges();
    return Status::OK;
}

void DiskTileStorageFile::readFromResidualBlock()
{
    BlockChain chain(NO_BLOCK, 0);
    std::copy_n(std::as_const(masterRecord_).endingBlock().begin(), RESIDUAL_BLOCK_SIZE, chain.leadBlock().begin());
    if (chain.isValidResidual())
        writeBuffer_.restore(chain.copyAllTiles());
}

bool DiskTileStorageFile::readAt(int64_t offset, std::span<uint8_t> buffer)
{
    return kdFreadAtVRL(buffer.data(), buffer.size(), 1, offset, file_.get()) == 1;
}

bool DiskTileStorageFile::writeAt(int64_t offset, std::span<const uint8_t> data)
{
    changed_ = true;
    knownTables_.clear();
    blockBehindLastRead_ = NO_BLOCK;
    if (kdFwriteAtVRL(data.data(), data.size(), 1, offset, file_.get()) == 1)
        return true;
    forgetRecordOnDisk();
    return false;
}

bool DiskTileStorageFile::flushFile()
{
    if (kdFflush(file_.get()) == 0)
        return true;
    forgetRecordOnDisk();
    return false;
}

void DiskTileStorageFile::forgetRecordOnDisk()
{
    recordOnDisk_.reset();
    recordOnDiskIsAsRead_ = false;
}

} // namespace Orvik::Manager::Disk::Core
