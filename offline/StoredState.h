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

/// A job's directory. Its stage follows from which of the archive and the extract folder exist; the state file only
/// says whether the job was running.
struct RestoredJobState {
    /// Reads three numbers with one character between them. Nearly every name passes, as job (0, 0) version 0 if need
    /// be: so the paths of a restored job are always built from the numbers, never from the name that was found.
    bool parseFileName(const char* name);

    JobId id;
    int32_t version = 0;
    JobType jobType = JobType::NEW;
    uint64_t downloadedBytes = 0;
    std::optional<Hierarchy::Datasource> imported; ///< What the archive says of itself, if it is the user's own.
};

std::vector<RestoredJobState> restoreJobsState(const JobFileUtils& files);

void storeJobType(const JobPaths& paths, JobType type);

/// Marks the directory as holding the user's only copy of a map, which no list can make stale.
void storeImport(const JobPaths& paths, const Hierarchy::Datasource& source);

} // namespace CacheDownload
