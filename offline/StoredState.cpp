/*
 * Writes and reads the files from which offline maps go on in a later process: the map list with
 * its date, and a directory of small records for each job. Restoring takes a job's key and version
 * from the directory's name, reads the records, and then works out the stage from these together
 * with the archives and folders found on disk. A record that cannot be read now leaves its job out
 * of the result with its files untouched, whereas a missing or damaged one is made up for by
 * defaults and by the other files.
 */
#include "offline/StoredState.h"

#include "common/src/io/Collections.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/FileStreams.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/ZipFile.h"
#include "offline/Housekeeping.h"
#include "pal/core/Log.h"
#include "pal/core/Text.h"

namespace CacheDownload {

namespace {

constexpr int DECIMAL = 10;

using Outcome = IO::FileManager::FileRead::Outcome;

// The defaults stand in for a lost record. NEW counts neither as running nor as an extraction
// begun, so a download without its record never comes back running.
struct StoredType {
    JobType type = JobType::NEW;
    ArchiveSource source = ArchiveSource::DOWNLOADED;
};

/// The bytes of one of a job's records: nothing when it is missing or ends early. False when it cannot be read now.
bool readRecord(const std::string& path, std::optional<IO::Bytes>& bytes)
{
    IO::FileManager::FileRead read = IO::FileManager::readWholeFile(path);
    if (read.outcome == Outcome::FAILED) {
        kdLogFormatMessage("offline maps: %s cannot be read now; its job waits for a later process", path.c_str());
        return false;
    }
    if (read.outcome == Outcome::WHOLE)
        bytes = std::move(read.bytes);
    return true;
}

/// Nothing when the record is missing or damaged.
std::optional<StoredType> parseStoredType(const std::optional<IO::Bytes>& bytes)
{
    if (!bytes)
        return std::nullopt;
    IO::ByteArrayInputStream in(*bytes);
    StoredType stored{static_cast<JobType>(in.readInt())};
    // A record of one number is a download's, and keeps the default source.
    if (in.available() > 0)
        stored.source = static_cast<ArchiveSource>(in.readInt());
    return in.hasFailed() ? std::nullopt : std::optional(stored);
}

// The description must be of the version in the directory's name; one of another version counts as
// missing.
std::optional<Hierarchy::Datasource> parseImport(const std::optional<IO::Bytes>& bytes, int version)
{
    if (!bytes || bytes->empty())
        return std::nullopt;
    IO::ByteArrayInputStream in(*bytes);
    auto source = IO::readRecord<Hierarchy::Datasource>(in);
    return in.hasFailed() || source.version != version ? std::nullopt : std::optional(std::move(source));
}

// A missing record and an empty one come out alike, since an empty name is not a plain one.
std::optional<std::string> parseOrigin(const std::optional<IO::Bytes>& bytes)
{
    std::string name = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    return isPlainFileName(name) ? std::optional(std::move(name)) : std::nullopt;
}

/// Whether the file is an archive with a map's description, which a download cut short is not. Nothing when the
/// medium fails a read.
std::optional<bool> isWholeMapArchive(const std::string& path)
{
    const auto file = vboost::make_shared<IO::FileInputStream>();
    if (!file->init(path.c_str()))
        return std::nullopt;
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    if (zip->initFor(file, Hierarchy::MAP_INFO_NAME) && zip->findEntry(Hierarchy::MAP_INFO_NAME))
        return true;
    // A failure to open the zip says something about the file only if every read worked; after a
    // read error the question stays open.
    return file->hasReadError() ? std::nullopt : std::optional(false);
}

// The disk decides the stage, and the stored type only whether it runs. Stored as DOWNLOADING, an
// archive of 5000 bytes without an extraction folder gives DOWNLOADING with 5000 bytes done; with
// the folder it gives EXTRACTING. The folder without the archive gives EXTRACTED, whatever was
// stored.
void readDownloadStage(RestoredJobState& job, const JobPaths& paths, JobType stored)
{
    const bool running = stored == JobType::DOWNLOADING || stored == JobType::EXTRACTING;
    const std::optional<int64_t> archiveSize = sizeOfFile(paths.zipName);
    if (!isDirectory(paths.extractFolder)) {
        job.jobType = running ? JobType::DOWNLOADING : JobType::DOWNLOAD_PAUSED;
        job.downloadedBytes = static_cast<uint64_t>(archiveSize.value_or(0));
    } else if (archiveSize) {
        job.jobType = running ? JobType::EXTRACTING : JobType::EXTRACTION_PAUSED;
    } else {
        job.jobType = JobType::EXTRACTED;
    }
}

/// Until the extraction began, the import goes on from its move, which the archive in the directory shows to be done.
/// From then on the archive leaves the directory, or gets the kept name, only once every entry is extracted.
void readImportStage(RestoredJobState& job, const JobPaths& paths, JobType stored)
{
    const bool extractionBegan = stored == JobType::EXTRACTING || stored == JobType::EXTRACTION_PAUSED ||
                                 stored == JobType::EXTRACTED || stored == JobType::APPLYING;
    if (sizeOfFile(paths.zipName)) {
        // With the archive still in place, a stored EXTRACTED or APPLYING is not believed, and
        // gives EXTRACTION_PAUSED.
        if (!extractionBegan)
            job.jobType = JobType::IMPORTING;
        else
            job.jobType = stored == JobType::EXTRACTING ? JobType::EXTRACTING : JobType::EXTRACTION_PAUSED;
    } else if (isDirectory(paths.extractFolder) && (extractionBegan || sizeOfFile(paths.keptArchiveName))) {
        // The folder alone proves nothing here: either the record must say that the extraction
        // began, or the archive must already have its kept name.
        job.jobType = JobType::EXTRACTED;
    } else {
        job.jobType = JobType::IMPORTING;
    }
}

/// False when a record cannot be read now.
bool readJob(RestoredJobState& job, const JobPaths& paths)
{
    std::optional<IO::Bytes> state;
    std::optional<IO::Bytes> import;
    std::optional<IO::Bytes> origin;
    // All three are read before anything is decided. A failed read taken for a missing record
    // could turn the user's import into a download.
    if (!readRecord(paths.stateFileName, state) || !readRecord(paths.importFileName, import) ||
        !readRecord(paths.originFileName, origin))
        return false;
    const std::optional<StoredType> read = parseStoredType(state);
    const StoredType stored = read.value_or(StoredType());
    job.source = stored.source;
    // Any one of the records shows the archive to be the user's, should the others be lost.
    if (!job.isImport() && (import || origin || sizeOfFile(paths.keptArchiveName)))
        job.source = ArchiveSource::USERS_ONLY_COPY;
    // With the type lost and no sign of an import, the archive itself has to tell: a whole map
    // archive sets recordsLost, while a partial one goes on as a paused download.
    if (!read && !job.isImport() && sizeOfFile(paths.zipName)) {
        const std::optional<bool> whole = isWholeMapArchive(paths.zipName);
        if (!whole) {
            kdLogFormatMessage("offline maps: %s cannot be read now; its job waits for a later process",
                               paths.zipName.c_str());
            return false;
        }
        job.recordsLost = *whole;
    }
    // The source has to be settled by now, because it chooses the rules by which the stage is
    // read.
    if (job.isImport()) {
        job.imported = parseImport(import, job.version);
        job.origin = parseOrigin(origin);
        readImportStage(job, paths, stored.type);
    } else {
        readDownloadStage(job, paths, stored.type);
    }
    return true;
}

} // namespace

// Reads in the order in which saveState writes, the date and then the list. A failure drops both:
// a date without its list could bring the answer that nothing changed when there is no list to
// keep.
ManagerState ManagerState::parse(IO::ByteSpan bytes)
{
    IO::ByteArrayInputStream in(bytes);
    ManagerState state{in.readString()};
    state.mapList.readFromStream(in);
    return in.hasFailed() ? ManagerState() : state;
}

ManagerState ManagerState::restoreState(const JobFileUtils& files)
{
    using Outcome = IO::FileManager::FileRead::Outcome;
    const std::string path = files.getStateFileName();
    const IO::FileManager::FileRead read = IO::FileManager::readWholeFile(path);
    switch (read.outcome) {
    case Outcome::UNOPENED:
        return {};
    case Outcome::FAILED:
        // The file holds what every job needs to be taken up: a later process reads it again.
        kdLogFormatMessage("offline maps: %s cannot be read now; it is kept, and jobs wait for a list", path.c_str());
        return {};
    // The only outcome that deletes the file; after the others it stays for a later process.
    case Outcome::ENDED_EARLY:
        kdLogFormatMessage("offline maps: %s cannot be read whole, and is deleted", path.c_str());
        kdRemove(path.c_str());
        return {};
    case Outcome::WHOLE:
        break;
    }
    return parse(read.bytes);
}

void ManagerState::saveState(const JobFileUtils& files) const
{
    IO::ByteArrayOutputStream out;
    out.writeString(lastModified);
    mapList.writeToStream(out);
    IO::FileManager::replaceFile(files.getStateFileName(), out.bytes());
}

// Reads three decimal numbers, each parted from the next by one character, whichever it is:
// "12_34_5" gives map 12, data source 34 and version 5, and "12_34" gives false. After false the
// id may be partly filled, so the job must be dropped.
bool RestoredJobState::parseFileName(const char* name)
{
    char* end = nullptr;
    id.mapId = kdStrtol(name, &end, DECIMAL);
    if (*end == '\0')
        return false;
    // Stepping over the separator stays inside the string, because the end was ruled out just
    // before.
    id.datasourceId = kdStrtol(end + 1, &end, DECIMAL);
    if (*end == '\0')
        return false;
    version = kdStrtol(end + 1, &end, DECIMAL);
    return true;
}

std::vector<RestoredJobState> restoreJobsState(const JobFileUtils& files)
{
    std::vector<RestoredJobState> jobs;
    for (const std::string& name : listDirectory(files.getDownloadBaseDir()).directories) {
        // A condemned directory is waiting for its removal and must not come back as a job.
        if (RestoredJobState job; !CleanupJob::isCondemned(name) && job.parseFileName(name.c_str())) {
            if (readJob(job, files.getJobPaths(job.id, job.version)))
                jobs.push_back(job);
        }
    }
    return jobs;
}

// Makes the directories on the way to the record, which storeImport and storeOrigin do not, so for
// a new job this goes before them. False means that the record was not replaced.
bool storeJobType(const JobPaths& paths, JobType type, ArchiveSource source)
{
    IO::ByteArrayOutputStream out;
    out.writeInt(static_cast<int32_t>(type));
    // A download's file stays the one number that it always was.
    if (source != ArchiveSource::DOWNLOADED)
        out.writeInt(static_cast<int32_t>(source));
    kdMkdirAllVRL(paths.stateFileName.c_str());
    return IO::FileManager::replaceFile(paths.stateFileName, out.bytes());
}

bool storeImport(const JobPaths& paths, const Hierarchy::Datasource& source)
{
    IO::ByteArrayOutputStream out;
    source.writeToStream(out);
    return IO::FileManager::replaceFile(paths.importFileName, out.bytes());
}

bool storeOrigin(const JobPaths& paths, const std::string& name)
{
    return IO::FileManager::replaceFile(paths.originFileName, IO::asBytes(name));
}

// Keeps a name within one directory: a slash or ".." would lead out of it, and a zero byte would
// cut the name short wherever it is passed as a C string.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace CacheDownload
