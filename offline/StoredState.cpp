#include "offline/StoredState.h"

#include "common/src/io/Collections.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/MemoryStreams.h"
#include "offline/Housekeeping.h"
#include "pal/core/Log.h"
#include "pal/core/Text.h"

namespace CacheDownload {

namespace {

constexpr int DECIMAL = 10;

bool isJobRunning(const JobPaths& paths)
{
    const auto in = IO::FileManager::openInput(paths.stateFileName);
    const auto type = in ? static_cast<JobType>(in->readInt()) : JobType::NEW;
    return type == JobType::DOWNLOADING || type == JobType::EXTRACTING;
}

void readStage(RestoredJobState& job, const JobPaths& paths)
{
    const bool running = isJobRunning(paths);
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

std::optional<Hierarchy::Datasource> readImport(const JobPaths& paths, int version)
{
    const IO::Bytes bytes = IO::FileManager::readFile(paths.importFileName).value_or(IO::Bytes());
    if (bytes.empty())
        return std::nullopt;
    IO::ByteArrayInputStream in(bytes);
    auto source = IO::readRecord<Hierarchy::Datasource>(in);
    return in.hasFailed() || source.version != version ? std::nullopt : std::optional(std::move(source));
}

} // namespace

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

bool RestoredJobState::parseFileName(const char* name)
{
    char* end = nullptr;
    id.mapId = kdStrtol(name, &end, DECIMAL);
    if (*end == '\0')
        return false;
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
        if (RestoredJobState job; !CleanupJob::isCondemned(name) && job.parseFileName(name.c_str())) {
            const JobPaths paths = files.getJobPaths(job.id, job.version);
            readStage(job, paths);
            job.imported = readImport(paths, job.version);
            jobs.push_back(job);
        }
    }
    return jobs;
}

void storeJobType(const JobPaths& paths, JobType type)
{
    if (const auto out = IO::FileManager::openOutput(paths.stateFileName))
        out->writeInt(static_cast<int32_t>(type));
}

void storeImport(const JobPaths& paths, const Hierarchy::Datasource& source)
{
    IO::ByteArrayOutputStream out;
    source.writeToStream(out);
    IO::FileManager::replaceFile(paths.importFileName, out.bytes());
}

} // namespace CacheDownload
