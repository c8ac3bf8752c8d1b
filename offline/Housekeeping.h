#pragma once

#include "common/src/io/InputStream.h"
#include "offline/JobFileUtils.h"
#include "offline/Workers.h"

#include <optional>

// Listing, moving and deleting files. The path of a directory ends in "/".
namespace CacheDownload {

struct DirectoryListing {
    std::vector<std::string> files;
    std::vector<std::string> directories; ///< Without "." and "..".
    std::vector<std::string> unexamined;  ///< Entries that could not be examined, such as those whose path is too long.
    bool complete = false;                ///< False when the directory, or one of its entries, could not be examined.
};

DirectoryListing listDirectory(const std::string& dir);

/// The files at any depth, by their paths relative to `dir`; directories come before what is in them.
DirectoryListing listTree(const std::string& dir);

bool isDirectory(const std::string& path);
std::optional<int64_t> sizeOfFile(const std::string& path);

/// Copies the rest of a stream through the buffer into `temporary`, which gets the name `path` only once it is whole.
bool copyToFile(IO::InputStream& in, const std::string& path, const std::string& temporary,
                std::span<unsigned char> buffer, const Cancelled& cancelled);

namespace FileMoveJob {

/// Renames a file or, between mount points, copies and deletes it; creates the target's directories. Blocks.
/// The target is replaced whole or not at all.
bool move(const std::string& from, const std::string& to, const Cancelled& cancelled = false);

enum class Import {
    FAILED,
    MOVED,
    COPIED, ///< The user's folder would not give the original up.
};

/// Brings the user's archive into its job, and deletes the user's file. Where the archive is in the job already, as a
/// process killed before the end leaves it, only the deletion remains, and only of a user's file of the same bytes.
Import importArchive(const std::string& from, const std::string& to, const Cancelled& cancelled);

/// The name, or if a file has it in the folder, the first of "stem (2).zip", "stem (3).zip"... that none has.
std::string freeNameIn(const std::string& dir, const std::string& name);

/// What a copy of the archive of that name is called in the user's folder until it is whole: of one length for every
/// name, and of a form that only give-backs make, so that a new process can delete what a killed one left.
std::string homewardCopyName(const std::string& name);

/// Whether an archive of that name in the user's folder `dir` could come back there, under its own name, from the
/// folder where it would wait: every path that it would take fits its medium.
bool canComeHome(const std::string& dir, const std::string& waitingDir, const std::string& name);

/// Moves a user's archive back into the folder that it came from, on the worker: under its name, or under a free one
/// like it where the user has put a file of that name meanwhile, even at the last instant; that file stays as it is.
/// Where the folder holds the same bytes already, the archive is only deleted.
void giveBack(std::string from, std::string dir, std::string name, const Worker& worker);

enum class SentHome {
    NO_ARCHIVE, ///< The directory holds no user's archive.
    ON_ITS_WAY,
    STAYS, ///< The archive could not leave: the directory must stay whole, for a later process.
};

/// Sends the user's archive that a job directory holds back to `userArchiveDir` under `origin`: out of the directory at
/// once, into the waiting folder, where a kill before it is home leaves it for the next process, and home from there
/// on the worker.
SentHome sendArchiveHome(const JobPaths& job, const std::string& origin, const std::string& userArchiveDir,
                         const Worker& worker);

/// Deletes, on the worker, the unfinished copies that give-backs of a killed process left in the folder: only those
/// named for an archive that still waits in `waitingDir`, since a give-back begins its copy only while its archive
/// waits there and deletes that archive last. A file of that form for a name of which nothing waits is the user's.
void sweepGiveBacks(std::string dir, std::string waitingDir, const Worker& worker);

/// Moves a job's files to another download base, and deletes its old directory. At no point does the new directory
/// look like a finished extraction before it is one, nor does the old one look like a job once a file has left it. A
/// move that fails before any file has left keeps the old directory as it was.
bool moveJobDirectory(const JobPaths& from, const JobPaths& to, const Cancelled& cancelled);

} // namespace FileMoveJob

namespace CleanupJob {

/// Deletes a directory in the background. It is renamed first, so its name is free on return, and a process that is
/// killed meanwhile leaves nothing that could be taken for a job. A file of that name is deleted at once.
void execute(const std::string& dir, const Worker& worker);

/// Whether a directory of this name is waiting to be deleted.
bool isCondemned(std::string_view name);

/// Deletes what an earlier process did not get to.
void resume(const std::string& downloadBaseDir, WorkerFactory& workers);

} // namespace CleanupJob

} // namespace CacheDownload
