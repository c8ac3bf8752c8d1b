#include "offline/Housekeeping.h"

#include "common/src/io/FileStatus.h"
#include "common/src/io/FileStreams.h"
#include "offline/Hierarchy.h"
#include "pal/core/Log.h"

#include <algorithm>
#include <array>
#include <set>

namespace CacheDownload {

namespace {

constexpr std::size_t MOUNT_PREFIX_BYTES = 4;
constexpr int COPY_BLOCK_BYTES = 512 * 1024;
constexpr int COMPARE_BLOCK_BYTES = 64 * 1024;
constexpr std::string_view CONDEMNED_MARK = ".erased";

/// A copy on its way into the user's folder is named PREFIX, then the archive name's hash in hexadecimal digits, then
/// SUFFIX: hidden, never taken for an archive to import, and of one length whatever the archive's name.
constexpr std::string_view GIVE_BACK_PREFIX = ".vorlatmaps-";
constexpr std::string_view GIVE_BACK_SUFFIX = ".part";
constexpr std::size_t GIVE_BACK_DIGITS = 16;
constexpr uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325;
constexpr uint64_t FNV_PRIME = 0x100000001b3;

void deleteInBackground(std::string path, const Worker& worker)
{
    worker->schedule(Tasking::makeTask([path = std::move(path)] { kdRmdirAllVRL(path.c_str()); }, [] {}),
                     Tasking::PRIORITY_NORMAL);
}

bool onSameMount(const std::string& a, const std::string& b)
{
    return a.compare(0, MOUNT_PREFIX_BYTES, b, 0, MOUNT_PREFIX_BYTES) == 0;
}

/// A name beside `path` that nothing has yet. The folder may hold a file or a directory of the plain temporary name as
/// its own, which the copy must neither overwrite nor take the place of; copies run one at a time, so a name that is
/// free now stays free until the copy is renamed.
std::string freeTemporaryNameFor(const std::string& path)
{
    std::string temporary = path + ".tmp";
    while (IO::statOf(temporary))
        temporary += ".tmp";
    return temporary;
}

/// Writes the rest of a stream into the file; a failure deletes what was written.
bool writeToFile(IO::InputStream& in, const std::string& path, std::span<unsigned char> buffer,
                 const Cancelled& cancelled)
{
    IO::FileOutputStream out;
    if (!out.init(path.c_str()))
        return false;

    bool sound = true;
    while (sound && in.available() > 0) {
        const int size = static_cast<int>(std::min(in.available(), std::ssize(buffer)));
        sound = !cancelled && in.read(buffer.data(), size) == size && out.write(buffer.data(), size) == size;
    }
    if (out.close() && sound)
        return true;
    kdRemove(path.c_str());
    return false;
}

/// Keeps the source; creates the target's directories. The copy is written under `temporary`, which gets the name `to`
/// once whole, or right under `to` where there is no temporary name.
bool copyFile(const std::string& from, const std::string& to, const std::string& temporary, const Cancelled& cancelled)
{
    kdMkdirAllVRL(to.c_str());
    IO::FileInputStream in;
    if (!in.init(from.c_str()))
        return false;
    IO::Bytes buffer(static_cast<std::size_t>(std::min<int64_t>(in.available(), COPY_BLOCK_BYTES)));
    return temporary.empty() ? writeToFile(in, to, buffer, cancelled)
                             : copyToFile(in, to, temporary, buffer, cancelled);
}

bool copyFile(const std::string& from, const std::string& to, const Cancelled& cancelled)
{
    return copyFile(from, to, freeTemporaryNameFor(to), cancelled);
}

bool haveSameBytes(const std::string& a, const std::string& b)
{
    const std::optional<int64_t> size = sizeOfFile(a);
    IO::FileInputStream first;
    IO::FileInputStream second;
    if (!size || size != sizeOfFile(b) || !first.init(a.c_str()) || !second.init(b.c_str()))
        return false;
    IO::Bytes one(COMPARE_BLOCK_BYTES);
    IO::Bytes other(COMPARE_BLOCK_BYTES);
    while (first.available() > 0) {
        const int block = static_cast<int>(std::min<int64_t>(first.available(), COMPARE_BLOCK_BYTES));
        if (first.read(one.data(), block) != block || second.read(other.data(), block) != block ||
            !std::equal(one.begin(), one.begin() + block, other.begin()))
            return false;
    }
    return true;
}

/// The name, then "stem (2).zip", "stem (3).zip"...
std::string numberedName(const std::string& name, int serial)
{
    if (serial < 2)
        return name;
    const std::size_t dot = name.rfind('.');
    const std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot);
    return name.substr(0, dot) + " (" + std::to_string(serial) + ")" + suffix;
}

/// The name that numberedName() numbered, or the name itself where it bears no number.
std::string unnumberedName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    const std::size_t open = stem.rfind(" (");
    if (open == std::string::npos || !stem.ends_with(')'))
        return name;
    const std::string digits = stem.substr(open + 2, stem.size() - open - 3);
    if (digits.empty() || digits.front() == '0' || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits == "1")
        return name;
    return stem.substr(0, open) + (dot == std::string::npos ? std::string() : name.substr(dot));
}

/// Whether the folder has the same bytes under the name, or under one that a give-back chose beside a file of it.
bool holdsCopyOf(const std::string& dir, const std::string& name, const std::string& path)
{
    for (int serial = 1; IO::statOf(dir + numberedName(name, serial)); ++serial) {
        if (haveSameBytes(dir + numberedName(name, serial), path))
            return true;
    }
    return false;
}

/// The names that a give-back gives its copies; a user's own file is not named so unless by a copy of one.
bool isGiveBackCopy(std::string_view name)
{
    if (name.size() != GIVE_BACK_PREFIX.size() + GIVE_BACK_DIGITS + GIVE_BACK_SUFFIX.size() ||
        !name.starts_with(GIVE_BACK_PREFIX) || !name.ends_with(GIVE_BACK_SUFFIX))
        return false;
    const std::string_view digits = name.substr(GIVE_BACK_PREFIX.size(), GIVE_BACK_DIGITS);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

/// Gives a directory a free name that no process takes for a job. Returns that path, without a final "/", or nothing
/// when the rename failed.
std::optional<std::string> condemn(const std::string& dir)
{
    const std::string path = dir.substr(0, dir.size() - 1);
    std::string condemned;
    for (int serial = 0; condemned.empty() || IO::statOf(condemned); ++serial)
        condemned = path + std::string(CONDEMNED_MARK) + std::to_string(serial);
    return kdRename(path.c_str(), condemned.c_str()) == 0 ? std::optional(condemned) : std::nullopt;
}

/// The archives that a job directory may hold: the one in work, and a user's that is kept until its map is applied.
std::array<std::pair<std::string, std::string>, 2> archivesOf(const JobPaths& from, const JobPaths& to)
{
    return {{{from.zipName, to.zipName}, {from.keptArchiveName, to.keptArchiveName}}};
}

enum class Moved { NOTHING, PART, ALL };

/// Moves the files that remain in a condemned job directory; the archives only if they are still to be moved, and then
/// first, so that a user's archive that cannot leave finds the directory as it was.
Moved moveCondemnedFiles(const std::string& condemned, const JobPaths& from, const JobPaths& to, bool withArchives,
                         const Cancelled& cancelled)
{
    const auto old = [&](const std::string& path) { return condemned + path.substr(from.baseDir.size() - 1); };
    std::vector<std::pair<std::string, std::string>> moves;
    if (withArchives) {
        for (const auto& archive : archivesOf(from, to))
            moves.push_back(archive);
    }
    moves.insert(moves.end(), {{from.manifestFileName, to.manifestFileName}, {from.originFileName, to.originFileName}});

    // An extraction cannot be applied without its description, so that goes last.
    std::vector<std::string> names = listTree(old(from.extractFolder)).files;
    std::partition(names.begin(), names.end(), [](const auto& name) { return name != Hierarchy::MAP_INFO_NAME; });
    for (const std::string& name : names)
        moves.emplace_back(from.extractFolder + name, to.extractFolder + name);

    Moved moved = Moved::NOTHING;
    for (const auto& [source, target] : moves) {
        if (!sizeOfFile(old(source)))
            continue;
        if (cancelled || !FileMoveJob::move(old(source), target, cancelled))
            return moved;
        moved = Moved::PART;
    }
    return Moved::ALL;
}

/// Renames a file into a folder under the name, or the first of "stem (2).zip", "stem (3).zip"... that is free at the
/// rename itself: the user may put a file of any of these names there at any moment, and the rename never replaces it.
bool renameToFreeName(const std::string& from, const std::string& dir, const std::string& name)
{
    for (int serial = 1;; ++serial) {
        // A failure that sets no code, as between mount points, must not read as a name taken before.
        kdSetError(0);
        if (kdRenameNoReplaceVRL(from.c_str(), (dir + numberedName(name, serial)).c_str()) == 0)
            return true;
        if (kdGetError() != KD_EEXIST)
            return false;
    }
}

/// Moves a file into a folder under its name, or a free one like it. The file that is moved goes only once the one in
/// the folder is whole.
bool moveBeside(const std::string& from, const std::string& dir, const std::string& name)
{
    kdMkdirAllVRL(dir.c_str());
    if (onSameMount(from, dir))
        return renameToFreeName(from, dir, name);
    // Give-backs run one at a time, so a copy named for this archive, which waits, is what a killed process left. It is
    // named after the waiting file, which may bear a number that the user's name does not, so that the next process's
    // sweep, which knows only the waiting files, finds it.
    const std::string part = dir + FileMoveJob::homewardCopyName(from.substr(from.rfind('/') + 1));
    kdRemove(part.c_str());
    if (!copyFile(from, part, std::string(), false))
        return false;
    if (!renameToFreeName(part, dir, name)) {
        kdRemove(part.c_str());
        return false;
    }
    return kdRemove(from.c_str()) == 0;
}

} // namespace

DirectoryListing listDirectory(const std::string& dir)
{
    const KDDirPtr handle(kdOpenDir(dir.c_str()));
    DirectoryListing listing{.complete = handle != nullptr};
    while (const KDDirent* entry = handle ? kdReadDir(handle.get()) : nullptr) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const auto stat = IO::statOf(dir + name);
        listing.complete = listing.complete && stat;
        (!stat                 ? listing.unexamined
         : stat->isDirectory() ? listing.directories
                               : listing.files)
            .push_back(std::move(name));
    }
    return listing;
}

DirectoryListing listTree(const std::string& dir)
{
    DirectoryListing tree = listDirectory(dir);
    for (std::size_t next = 0; next < tree.directories.size(); ++next) {
        const std::string prefix = tree.directories[next] + '/';
        const DirectoryListing listing = listDirectory(dir + prefix);
        for (const std::string& name : listing.files)
            tree.files.push_back(prefix + name);
        for (const std::string& name : listing.directories)
            tree.directories.push_back(prefix + name);
        tree.complete = tree.complete && listing.complete;
    }
    return tree;
}

bool isDirectory(const std::string& path)
{
    const auto stat = IO::statOf(path);
    return stat && stat->isDirectory();
}

std::optional<int64_t> sizeOfFile(const std::string& path)
{
    const auto stat = IO::statOf(path);
    return stat ? std::optional(stat->size) : std::nullopt;
}

bool copyToFile(IO::InputStream& in, const std::string& path, const std::string& temporary,
                std::span<unsigned char> buffer, const Cancelled& cancelled)
{
    if (writeToFile(in, temporary, buffer, cancelled) && kdRename(temporary.c_str(), path.c_str()) == 0)
        return true;
    kdRemove(temporary.c_str());
    return false;
}

bool FileMoveJob::move(const std::string& from, const std::string& to, const Cancelled& cancelled)
{
    if (!onSameMount(from, to))
        return copyFile(from, to, cancelled) && kdRemove(from.c_str()) == 0;
    kdMkdirAllVRL(to.c_str());
    return kdRename(from.c_str(), to.c_str()) == 0;
}

FileMoveJob::Import FileMoveJob::importArchive(const std::string& from, const std::string& to,
                                               const Cancelled& cancelled)
{
    if (!sizeOfFile(to)) {
        if (onSameMount(from, to))
            return move(from, to, cancelled) ? Import::MOVED : Import::FAILED;
        if (!copyFile(from, to, cancelled))
            return Import::FAILED;
    } else if (!sizeOfFile(from) || !haveSameBytes(from, to)) {
        // The user's file has gone, or is another one now: the job holds the only copy.
        return Import::MOVED;
    }
    return kdRemove(from.c_str()) == 0 ? Import::MOVED : Import::COPIED;
}

bool FileMoveJob::moveJobDirectory(const JobPaths& from, const JobPaths& to, const Cancelled& cancelled)
{
    if (!isDirectory(from.baseDir))
        return true;

    // Across mount points the archives are copied while the old directory still stands, so that a kill during the
    // long copy loses nothing.
    const bool copiesArchives = !onSameMount(from.baseDir, to.baseDir);
    for (const auto& [source, target] : archivesOf(from, to)) {
        if (copiesArchives && sizeOfFile(source) && !copyFile(source, target, cancelled))
            return false;
    }

    // Once files leave it, the old directory would look like a finished extraction to a later process.
    const std::optional<std::string> condemned = condemn(from.baseDir);
    if (!condemned)
        return false;
    const Moved moved = moveCondemnedFiles(*condemned, from, to, !copiesArchives, cancelled);
    // Where nothing could leave, the directory stays the job's, with a user's archive that it may hold. Otherwise the
    // archives are in the new directory already.
    const std::string old = from.baseDir.substr(0, from.baseDir.size() - 1);
    if (moved != Moved::NOTHING)
        kdRmdirAllVRL(condemned->c_str());
    else if (kdRename(condemned->c_str(), old.c_str()) != 0)
        kdLogFormatMessage("could not take back %s", old.c_str());
    return moved == Moved::ALL;
}

std::string FileMoveJob::homewardCopyName(const std::string& name)
{
    uint64_t hash = FNV_OFFSET_BASIS;
    for (const char byte : name)
        hash = (hash ^ static_cast<unsigned char>(byte)) * FNV_PRIME;
    std::string digits(GIVE_BACK_DIGITS, '0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, hash >>= 4)
        *digit = "0123456789abcdef"[hash & 0xf];
    return std::string(GIVE_BACK_PREFIX) + digits + std::string(GIVE_BACK_SUFFIX);
}

bool FileMoveJob::canComeHome(const std::string& dir, const std::string& waitingDir, const std::string& name)
{
    return kdPathFitsVRL((dir + name).c_str()) && kdPathFitsVRL((dir + homewardCopyName(name)).c_str()) &&
           kdPathFitsVRL((waitingDir + name).c_str());
}

std::string FileMoveJob::freeNameIn(const std::string& dir, const std::string& name)
{
    int serial = 1;
    while (IO::statOf(dir + numberedName(name, serial)))
        ++serial;
    return numberedName(name, serial);
}

void FileMoveJob::giveBack(std::string from, std::string dir, std::string name, const Worker& worker)
{
    worker->schedule(Tasking::makeTask(
                         [from = std::move(from), dir = std::move(dir), name = std::move(name)] {
                             if (!sizeOfFile(from))
                                 return;
                             // The user's folder would not give the archive up, or a killed process had it home
                             // already: a second copy of the same bytes is not made.
                             // An archive that waited beside another of its name waits under a number, which a
                             // later process takes for its name.
                             if (holdsCopyOf(dir, name, from) || holdsCopyOf(dir, unnumberedName(name), from))
                                 kdRemove(from.c_str());
                             else if (!moveBeside(from, dir, name))
                                 kdLogFormatMessage("could not give back %s", (dir + name).c_str());
                         },
                         [] {}),
                     Tasking::PRIORITY_NORMAL);
}

FileMoveJob::SentHome FileMoveJob::sendArchiveHome(const JobPaths& job, const std::string& origin,
                                                   const std::string& userArchiveDir, const Worker& worker)
{
    for (const std::string& archive : {job.keptArchiveName, job.zipName}) {
        if (!sizeOfFile(archive))
            continue;
        // Another archive of that name may be waiting there too.
        kdMkdirAllVRL(job.waitingDir.c_str());
        const std::string waiting = job.waitingDir + freeNameIn(job.waitingDir, origin);
        if (kdRename(archive.c_str(), waiting.c_str()) != 0) {
            kdLogFormatMessage("keeping %s for a later process", archive.c_str());
            return SentHome::STAYS;
        }
        giveBack(waiting, userArchiveDir, origin, worker);
        return SentHome::ON_ITS_WAY;
    }
    return SentHome::NO_ARCHIVE;
}

void FileMoveJob::sweepGiveBacks(std::string dir, std::string waitingDir, const Worker& worker)
{
    worker->schedule(Tasking::makeTask(
                         [dir = std::move(dir), waitingDir = std::move(waitingDir)] {
                             std::set<std::string> begun;
                             for (const std::string& name : listDirectory(waitingDir).files)
                                 begun.insert(homewardCopyName(name));
                             for (const std::string& name : listDirectory(dir).files) {
                                 if (isGiveBackCopy(name) && begun.contains(name))
                                     kdRemove((dir + name).c_str());
                             }
                         },
                         [] {}),
                     Tasking::PRIORITY_NORMAL);
}

void CleanupJob::execute(const std::string& dir, const Worker& worker)
{
    // A file in the place of the directory goes at once; a path with a final "/" cannot be one.
    const std::string path = dir.ends_with('/') ? dir.substr(0, dir.size() - 1) : dir;
    const auto stat = IO::statOf(path);
    if (!stat)
        return;
    if (!stat->isDirectory()) {
        kdRemove(path.c_str());
        return;
    }
    if (std::optional<std::string> condemned = condemn(path + '/'))
        deleteInBackground(std::move(*condemned), worker);
    else
        kdRmdirAllVRL(dir.c_str());
}

bool CleanupJob::isCondemned(std::string_view name)
{
    return name.substr(0, name.find_last_not_of("0123456789") + 1).ends_with(CONDEMNED_MARK);
}

void CleanupJob::resume(const std::string& downloadBaseDir, WorkerFactory& workers)
{
    for (const std::string& name : listDirectory(downloadBaseDir).directories) {
        if (isCondemned(name))
            deleteInBackground(downloadBaseDir + name, workers.getDownloadWorker());
    }
}

} // namespace CacheDownload
