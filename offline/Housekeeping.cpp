#include "offline/Housekeeping.h"

#include "common/src/io/FileStatus.h"
#include "common/src/io/FileStreams.h"
#include "offline/Hierarchy.h"
#include "pal/core/Log.h"

#include <algorithm>
#include <array>

namespace CacheDownload {

namespace {

constexpr std::size_t MOUNT_PREFIX_BYTES = 4;
constexpr int COPY_BLOCK_BYTES = 512 * 1024;
constexpr std::string_view CONDEMNED_MARK = ".erased";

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

/// Keeps the source; creates the target's directories.
bool copyFile(const std::string& from, const std::string& to, const Cancelled& cancelled)
{
    kdMkdirAllVRL(to.c_str());
    IO::FileInputStream in;
    if (!in.init(from.c_str()))
        return false;
    IO::Bytes buffer(static_cast<std::size_t>(std::min<int64_t>(in.available(), COPY_BLOCK_BYTES)));
    return copyToFile(in, to, freeTemporaryNameFor(to), buffer, cancelled);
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

/// Moves a file into a folder under its name, or a free one like it: the user may have put a file of that name there,
/// even during the copy, and the rename would replace it.
bool moveBeside(const std::string& from, const std::string& dir, const std::string& name)
{
    kdMkdirAllVRL(dir.c_str());
    const bool copies = !onSameMount(from, dir);
    const std::string copy = copies ? freeTemporaryNameFor(dir + name) : from;
    if (copies && !copyFile(from, copy, false))
        return false;
    const std::string to = dir + FileMoveJob::freeNameIn(dir, name);
    if (kdRename(copy.c_str(), to.c_str()) != 0) {
        if (copies)
            kdRemove(copy.c_str());
        return false;
    }
    return !copies || kdRemove(from.c_str()) == 0;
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
        if (const auto stat = IO::statOf(dir + name))
            (stat->isDirectory() ? listing.directories : listing.files).push_back(std::move(name));
        else
            listing.complete = false;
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
    IO::FileOutputStream out;
    if (!out.init(temporary.c_str()))
        return false;

    bool sound = true;
    while (sound && in.available() > 0) {
        const int size = static_cast<int>(std::min(in.available(), std::ssize(buffer)));
        sound = !cancelled && in.read(buffer.data(), size) == size && out.write(buffer.data(), size) == size;
    }
    if (out.close() && sound && kdRename(temporary.c_str(), path.c_str()) == 0)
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

std::string FileMoveJob::freeNameIn(const std::string& dir, const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    const std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string free = name;
    for (int serial = 2; IO::statOf(dir + free); ++serial)
        free = stem + " (" + std::to_string(serial) + ")" + suffix;
    return free;
}

void FileMoveJob::giveBack(std::string from, std::string dir, std::string name, const Worker& worker)
{
    worker->schedule(Tasking::makeTask(
                         [from = std::move(from), dir = std::move(dir), name = std::move(name)] {
                             if (sizeOfFile(from) && !moveBeside(from, dir, name))
                                 kdLogFormatMessage("could not give back %s", (dir + name).c_str());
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
