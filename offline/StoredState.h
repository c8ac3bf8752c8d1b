#pragma once

#include "offline/Hierarchy.h"
#include "offline/JobFileUtils.h"

// What a new process finds on disk.
namespace CacheDownload {

/// The list of available maps, and its date as the server sent it.
struct ManagerState {
    /// Empty when the bytes are damaged.
    static ManagerState parse(IO::ByteSpan bytes);
    /// Empty without a readable file. A file that ends before its measured size, or is too large to read, is deleted;
    /// one whose reading fails is kept for a later process, and logged.
    static ManagerState restoreState(const JobFileUtils& files);

    /// A failure leaves the earlier file.
    void saveState(const JobFileUtils& files) const;

    std::string lastModified;
    Hierarchy::MapList mapList;
};

/// Whose archive a job works on. Stored after the stage; a state file without it is a download's.
enum class ArchiveSource : int32_t {
    DOWNLOADED,
    USERS_ONLY_COPY, ///< Moved out of the user's folder: the job holds the only copy.
    COPY_OF_USERS,   ///< The user's folder would not give the original up, so the job works on a copy.
};

/// A job's directory. A download's stage follows from which of the archive and the extract folder exist, and the state
/// file only says whether it was running. An import's stage is the stored one, up to the extraction.
struct RestoredJobState {
    /// Reads three numbers with one character between them. Nearly every name passes, as job (0, 0) version 0 if need
    /// be: so the paths of a restored job are always built from the numbers, never from the name that was found.
    bool parseFileName(const char* name);

    JobId id;
    int32_t version = 0;
    JobType jobType = JobType::NEW;
    uint64_t downloadedBytes = 0;
    ArchiveSource source = ArchiveSource::DOWNLOADED;

    /// For the user's archive: what it says of itself, and the name of the user's file; nothing where a record is lost.
    std::optional<Hierarchy::Datasource> imported;
    std::optional<std::string> origin;

    /// No record is left, yet a whole map archive is: records go in before an archive does, so they were lost since.
    /// Whether the job downloaded the archive or the user gave it can no longer be told; a download cut short leaves
    /// no whole archive.
    bool recordsLost = false;

    [[nodiscard]] bool isImport() const { return source != ArchiveSource::DOWNLOADED; }
};

/// A directory one of whose records cannot be read now is left out, whole, for a later process.
std::vector<RestoredJobState> restoreJobsState(const JobFileUtils& files);

/// Each replaces its record whole or not at all, and tells which.
bool storeJobType(const JobPaths& paths, JobType type, ArchiveSource source);

/// The data source of the user's archive, which no list can make stale.
bool storeImport(const JobPaths& paths, const Hierarchy::Datasource& source);

/// The name of the user's file, under which the archive goes back.
bool storeOrigin(const JobPaths& paths, const std::string& name);

/// A plain file name, which the user's directory is to get back.
bool isPlainFileName(const std::string& name);

} // namespace CacheDownload
