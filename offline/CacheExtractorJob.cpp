#include "offline/CacheExtractorJob.h"

#include "common/src/io/FileManager.h"
#include "common/src/io/FileStatus.h"
#include "common/src/tiles/disk/MasterFileRecord.h"
#include "offline/Hierarchy.h"
#include "offline/Housekeeping.h"
#include "pal/core/Log.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace CacheDownload {

namespace {

using IO::Zip::ZipEntry;

constexpr std::size_t BLOCK_BYTES = 256 * 1024;

/// A task costs a yield and a trip through the main loop, which is as much as extracting a small entry.
constexpr std::size_t MAX_ENTRIES_PER_TASK = 64;

std::string asFolder(std::string path)
{
    if (!path.ends_with('/'))
        path += '/';
    return path;
}

constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";

/// The path of an entry inside the folder, as the file system places it: the parts of its name that are neither empty
/// nor ".", between single slashes, and a final one for a folder. "1//13/./a", "./1/13/a" and "/1/13/a" are one
/// file, 1/13/a.
std::string placedName(std::string_view name)
{
    std::string target;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".")
            target.append(target.empty() ? "" : "/").append(part);
        start = end + 1;
    }
    if (name.ends_with('/') && !target.empty())
        target += '/';
    return target;
}

std::string targetOf(const ZipEntry& entry)
{
    return placedName(entry.name);
}

/// An archive made elsewhere may name a file by a path that another system reads as absolute, as on a drive, or as
/// leading out of the folder. Only relative names with "/" between their parts are taken; one leading "/" is dropped,
/// and so are empty and "." parts, as the file system drops them.
bool isPlainRelativeName(const std::string& name)
{
    const std::string target = name.substr(name.starts_with('/') ? 1 : 0);
    const bool onDrive = target.size() >= 2 && target[1] == ':' &&
                         ((target[0] >= 'A' && target[0] <= 'Z') || (target[0] >= 'a' && target[0] <= 'z'));
    return IO::FileManager::staysInsideDirectory(name) && !target.starts_with('/') && !onDrive &&
           target.find('\\') == std::string::npos;
}

/// Names compared as a file system that ignores case would compare them, removable storage among them.
std::string folded(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    if (name.ends_with('/'))
        name.pop_back();
    return name;
}

/// Every name that the entries need in the folder, as a file or as a directory on the way to one.
std::unordered_set<std::string> namesTakenBy(const std::vector<ZipEntry>& entries)
{
    std::unordered_set<std::string> taken;
    for (const ZipEntry& entry : entries) {
        const std::string name = folded(targetOf(entry));
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            taken.insert(name.substr(0, slash));
        taken.insert(name);
    }
    return taken;
}

/// The entry's name and as many suffixes as it takes to be no name that the archive needs: an entry "x.tmp" beside
/// "x" would otherwise be overwritten by the other's copy, or the other's copy renamed away.
std::string temporaryNameOf(const ZipEntry& entry, const std::unordered_set<std::string>& taken)
{
    std::string name = targetOf(entry);
    do
        name += TEMPORARY_SUFFIX;
    while (taken.contains(folded(name)));
    return name;
}

uint64_t wholeBlocks(uint64_t bytes)
{
    constexpr uint64_t BLOCK = ArchiveLimits::ROOM_BLOCK_BYTES;
    return (std::max<uint64_t>(bytes, 1) + BLOCK - 1) / BLOCK * BLOCK;
}

/// What the folders on the way to the entries take.
uint64_t roomOfFolders(const std::vector<ZipEntry>& entries)
{
    std::unordered_set<std::string> folders;
    for (const ZipEntry& entry : entries) {
        const std::string name = targetOf(entry);
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            folders.insert(name.substr(0, slash));
    }
    return folders.size() * wholeBlocks(0);
}

/// What the entries would take on disk: each file and each folder whole blocks.
uint64_t roomOf(const std::vector<ZipEntry>& entries)
{
    uint64_t room = roomOfFolders(entries);
    for (const ZipEntry& entry : entries) {
        if (!entry.name.ends_with('/'))
            room += wholeBlocks(entry.uncompressedSize);
    }
    return room;
}

/// What extracting the entries, in their order, takes of the free room at its fullest, where the folder holds files of
/// their names already, as an extraction taken up after a kill finds it: each entry is written beside the file that it
/// replaces, which gives its room back only then.
uint64_t roomToExtract(const std::vector<ZipEntry>& entries, const std::string& destDir)
{
    int64_t taken = 0;
    int64_t fullest = 0;
    for (const ZipEntry& entry : entries) {
        if (entry.name.ends_with('/'))
            continue;
        const auto wanted = static_cast<int64_t>(wholeBlocks(entry.uncompressedSize));
        fullest = std::max(fullest, taken + wanted);
        const std::optional<KDStat> there = IO::statOf(destDir + targetOf(entry));
        taken += wanted - (there && !there->isDirectory() ? static_cast<int64_t>(wholeBlocks(there->size)) : 0);
    }
    return roomOfFolders(entries) + static_cast<uint64_t>(fullest);
}

/// The archive's own size bounds what it may take of what no record vouches for; what its data source says may only
/// bound it further. An archive is at most MAX_ARCHIVE_BYTES, so nothing here overflows.
uint64_t allowedRoom(const ArchiveLimits& limits, uint64_t archiveBytes)
{
    uint64_t room = archiveBytes * ArchiveLimits::ROOM_PER_ARCHIVE_BYTE;
    if (limits.declaredBytes > 0 && limits.declaredBytes < room / ArchiveLimits::ROOM_PER_DECLARED_BYTE)
        room = limits.declaredBytes * ArchiveLimits::ROOM_PER_DECLARED_BYTE;
    return room + ArchiveLimits::ROOM_ALLOWANCE_BYTES;
}

/// What the files may take of the free room: the device keeps a part of it for everything else.
uint64_t roomToSpare(int64_t freeBytes)
{
    const auto free = static_cast<uint64_t>(freeBytes);
    const uint64_t kept = std::max(free / ArchiveLimits::FREE_ROOM_KEPT_PART, ArchiveLimits::FREE_ROOM_KEPT_BYTES);
    return free > kept ? free - kept : 0;
}

/// Whether an entry is a cache file no longer than its own master record says, which is the record and every block up
/// to the last that it marks as used. Only the record is read.
bool isVouchedForByItsRecord(IO::Zip::ZipFile& archive, const ZipEntry& entry)
{
    using namespace Orvik::Manager::Disk::Core;
    if (entry.name.ends_with('/') || entry.uncompressedSize < MasterFileRecord::SIZE)
        return false;
    const auto record = std::make_unique<MasterFileRecord>();
    const std::span<uint8_t> image = record->data();
    {
        const auto in = archive.getInputStream(entry, false);
        if (!in)
            return false;
        for (std::size_t done = 0; done < image.size();) {
            const int count = in->read(image.data() + done, static_cast<int>(image.size() - done));
            if (count <= 0)
                return false;
            done += static_cast<std::size_t>(count);
        }
    }
    if (!record->areVersionMagicAndChecksumValid())
        return false;
    BlockNumber last = LAST_BLOCK;
    while (last != NO_BLOCK && !record->isBlockUsed(last))
        --last;
    return entry.uncompressedSize <= MasterFileRecord::SIZE + uint64_t{last} * BLOCK_SIZE;
}

bool extract(IO::Zip::ZipFile& archive, const ZipEntry& entry, const std::string& temporaryName,
             const std::string& destDir, std::span<unsigned char> buffer, const Cancelled& cancelled)
{
    const std::string path = destDir + targetOf(entry);
    if (path.ends_with('/'))
        return kdMkdirAllVRL(path.c_str()) == 0;
    const auto in = archive.getInputStream(entry, false);
    return in && copyToFile(*in, path, destDir + temporaryName, buffer, cancelled);
}

} // namespace

CacheExtractorJob::CacheExtractorJob(std::string zipPath, std::string destDir, Worker worker, EventCallback onEvent,
                                     ArchiveLimits limits)
    : zipPath_(std::move(zipPath))
    , destDir_(asFolder(std::move(destDir)))
    , onEvent_(std::move(onEvent))
    , limits_(limits)
    , buffer_(BLOCK_BYTES)
    , work_(std::move(worker))
{}

void CacheExtractorJob::resume()
{
    const auto self = shared_from_this();
    if (tableState_ == TableState::REFUSED) {
        onEvent_(Event::FAILED, 0);
        return;
    }
    if (!std::exchange(running_, true)) {
        // A later process takes the folder for an extraction that has begun, before the table has been read.
        if (tableState_ == TableState::UNREAD)
            kdMkdirAllVRL(destDir_.c_str());
        scheduleRemainingEntries();
    }
    finishIfComplete();
}

void CacheExtractorJob::pause()
{
    running_ = false;
    work_.cancelAll();
}

void CacheExtractorJob::onCacheBaseDirChanged(std::string zipPath, std::string destDir)
{
    work_.cancelAll();
    zipPath_ = std::move(zipPath);
    destDir_ = asFolder(std::move(destDir));
    if (running_)
        scheduleRemainingEntries();
}

bool CacheExtractorJob::belongsInTileCache(const std::string& name)
{
    if (Hierarchy::isMapInfoPath(name))
        return true;
    const std::string target = placedName(name);
    const std::size_t slash = target.find('/');
    return slash != 0 && slash != std::string::npos &&
           std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(slash),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<CacheExtractorJob::Table> CacheExtractorJob::readTable(const std::string& zipPath,
                                                                     const std::string& destDir,
                                                                     const ArchiveLimits& limits,
                                                                     const Cancelled& cancelled)
{
    Table table{.zipFile = vboost::make_shared<IO::Zip::ZipFile>()};
    const std::optional<int64_t> archiveBytes = sizeOfFile(zipPath);
    if (!archiveBytes || *archiveBytes > MAX_ARCHIVE_BYTES ||
        !table.zipFile->init(IO::FileManager::openInput(zipPath), nullptr, &cancelled)) {
        if (!cancelled)
            kdLogFormatMessage("offline maps: %s is refused: it is no zip archive below 4 GiB", zipPath.c_str());
        return std::nullopt;
    }
    // Two entries of one name would leave it open which of them the description or a file is.
    if (table.zipFile->repeatsNames()) {
        kdLogFormatMessage("offline maps: %s is refused: two of its entries have one name", zipPath.c_str());
        return std::nullopt;
    }
    const auto& all = table.zipFile->entries();
    if (all.size() > limits.maxEntries) {
        kdLogFormatMessage("offline maps: %s is refused: its %zu entries are more than a map has", zipPath.c_str(),
                           all.size());
        return std::nullopt;
    }
    std::vector<ZipEntry>& entries = table.entries;
    for (const auto& [name, entry] : all) {
        if (!isPlainRelativeName(name)) {
            kdLogFormatMessage("offline maps: %s is refused: its entry %s leads out of its folder", zipPath.c_str(),
                               name.c_str());
            return std::nullopt;
        }
        if (belongsInTileCache(name))
            entries.push_back(entry);
    }
    // In the archive's own order the file is read from front to back.
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.index < b.index; });

    // Of two names that the file system places at one file, the second would overwrite the first.
    std::unordered_set<std::string> targets;
    for (const ZipEntry& entry : entries) {
        if (!targets.insert(folded(targetOf(entry))).second) {
            kdLogFormatMessage("offline maps: %s is refused: it names %s twice", zipPath.c_str(),
                               targetOf(entry).c_str());
            return std::nullopt;
        }
    }
    if (!table.zipFile->findEntry(Hierarchy::MAP_INFO_NAME)) {
        kdLogFormatMessage("offline maps: %s is refused: it holds no %s", zipPath.c_str(), Hierarchy::MAP_INFO_NAME);
        return std::nullopt;
    }
    if (!hasRoomFor(zipPath, *table.zipFile, entries, limits, static_cast<uint64_t>(*archiveBytes), destDir, cancelled))
        return std::nullopt;
    const std::unordered_set<std::string> taken = namesTakenBy(entries);
    for (const ZipEntry& entry : entries)
        table.temporaryNames.push_back(temporaryNameOf(entry, taken));
    return table;
}

bool CacheExtractorJob::hasRoomFor(const std::string& zipPath, IO::Zip::ZipFile& archive,
                                   const std::vector<ZipEntry>& entries, const ArchiveLimits& limits,
                                   uint64_t archiveBytes, const std::string& destDir, const Cancelled& cancelled)
{
    const uint64_t room = roomOf(entries);
    // Files that are in place already take no more room; looking for them costs a look at each name.
    if (const int64_t free = kdGetFree(destDir.c_str());
        free >= 0 && room > roomToSpare(free) && roomToExtract(entries, destDir) > roomToSpare(free)) {
        kdLogFormatMessage("offline maps: %s is refused: its files take %llu bytes, and of the %lld bytes free the "
                           "device keeps a tenth and at least 16 MiB",
                           zipPath.c_str(), static_cast<unsigned long long>(room), static_cast<long long>(free));
        return false;
    }
    // Open sea and empty land compress to almost nothing, while every tile of a cache file sits in a block of its
    // own: what a file's record vouches for needs no share of what the archive's own bytes allow.
    const uint64_t allowed = allowedRoom(limits, archiveBytes);
    uint64_t unvouched = room;
    for (auto entry = entries.begin(); unvouched > allowed && entry != entries.end() && !cancelled; ++entry) {
        if (isVouchedForByItsRecord(archive, *entry))
            unvouched -= wholeBlocks(entry->uncompressedSize);
    }
    if (unvouched > allowed) {
        kdLogFormatMessage("offline maps: %s is refused: its %llu bytes would take %llu on the medium, %llu of them in "
                           "no cache file that its record vouches for, which is no map of %llu bytes",
                           zipPath.c_str(), static_cast<unsigned long long>(archiveBytes),
                           static_cast<unsigned long long>(room), static_cast<unsigned long long>(unvouched),
                           static_cast<unsigned long long>(limits.declaredBytes));
        return false;
    }
    return true;
}

void CacheExtractorJob::onTableRead(std::optional<Table> table)
{
    const auto self = shared_from_this();
    if (!table) {
        // The folder that marked a started extraction for a later process; a refused archive leaves none.
        kdRmdir(destDir_.c_str());
        tableState_ = TableState::REFUSED;
        running_ = false;
        onEvent_(Event::FAILED, 0);
        return;
    }
    kdMkdirAllVRL(destDir_.c_str());
    tableState_ = TableState::READ;
    zipFile_ = std::move(table->zipFile);
    entries_ = std::move(table->entries);
    temporaryNames_ = std::move(table->temporaryNames);
    scheduleRemainingEntries();
    finishIfComplete();
}

void CacheExtractorJob::scheduleRemainingEntries()
{
    ++schedule_;
    if (tableState_ == TableState::UNREAD) {
        // The table is read where a slow medium holds nobody, and a pause or an erase meanwhile leaves it behind.
        work_.runReadOnly([zipPath = zipPath_, destDir = destDir_, limits = limits_](
                              const Cancelled& cancelled) { return readTable(zipPath, destDir, limits, cancelled); },
                          [this](std::optional<Table> table) { onTableRead(std::move(table)); });
        return;
    }
    for (std::size_t first = entriesDone_; first < entries_.size();) {
        const std::size_t end = endOfRun(first);
        work_.run([this, first, end](const Cancelled& cancelled) { return extractRun(first, end, cancelled); },
                  [this, end](const std::vector<bool>& placed) { onRunCompleted(placed, end); });
        first = end;
    }
}

std::size_t CacheExtractorJob::endOfRun(std::size_t first) const
{
    const std::size_t limit = std::min(entries_.size(), first + MAX_ENTRIES_PER_TASK);
    std::size_t end = first;
    for (uint64_t bytes = 0; end < limit && bytes < BLOCK_BYTES; ++end)
        bytes += entries_[end].uncompressedSize;
    return end;
}

std::vector<bool> CacheExtractorJob::extractRun(std::size_t first, std::size_t end, const Cancelled& cancelled)
{
    std::vector<bool> placed;
    for (; first < end && !cancelled; ++first) {
        const bool extracted =
            extract(*zipFile_, entries_[first], temporaryNames_[first], destDir_, buffer_, cancelled);
        // A copy cut short by a pause has not failed; the entry is done again on the next resume.
        if (cancelled)
            break;
        placed.push_back(extracted);
    }
    return placed;
}

void CacheExtractorJob::onRunCompleted(const std::vector<bool>& placed, std::size_t end)
{
    const auto self = shared_from_this();
    const unsigned schedule = schedule_;
    for (const bool extracted : placed) {
        const ZipEntry& entry = entries_[entriesDone_++];
        entryFailed_ = entryFailed_ || !extracted;
        onEvent_(extracted ? Event::ENTRY_EXTRACTED : Event::FAILED, extracted ? entry.uncompressedSize : 0);
        // The callback has paused the job, or moved it: the rest of this run belongs to other tasks now.
        if (entriesDone_ < end && (!running_ || schedule != schedule_))
            return;
    }
    finishIfComplete();
}

void CacheExtractorJob::finishIfComplete()
{
    if (!running_ || tableState_ != TableState::READ || entriesDone_ < entries_.size())
        return;
    running_ = false;
    zipFile_.reset();
    if (entryFailed_)
        return;
    if (keptArchive_.empty()) {
        kdRemove(zipPath_.c_str());
    } else if (kdRename(zipPath_.c_str(), keptArchive_.c_str()) != 0) {
        onEvent_(Event::FAILED, 0);
        return;
    }
    onEvent_(Event::FINISHED, 0);
}

} // namespace CacheDownload
