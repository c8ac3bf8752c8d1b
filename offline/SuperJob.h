#pragma once

#include "offline/CacheExtractorJob.h"
#include "offline/InstalledMapListUtils.h"
#include "offline/PausableDownloadJob.h"
#include "offline/StoredState.h"

namespace CacheDownload {

/// Carries one data source through download (or import), extraction and application. It lives on the manager's thread,
/// and is owned by a shared pointer, which the event callback may release.
class SuperJob final : public vboost::enable_shared_from_this<SuperJob> {
public:
    struct Event {
        /// The numbers cross JNI. The last two come from the manager.
        enum Code : int32_t {
            DOWNLOAD_RUNNING,
            DOWNLOAD_PAUSED,
            DOWNLOAD_FINISHED,
            DOWNLOAD_PROGRESS,
            EXTRACTION_RUNNING,
            EXTRACTION_PAUSED,
            EXTRACTION_PROGRESS,
            EXTRACTION_FINISHED,
            APPLIED,
            DOWNLOAD_FAILED, ///< The job is paused, and can be resumed.
            DOWNLOAD_RESTARTED,
            FAILED,
            JOB_ERASED,
            MAP_ERASED,
        };

        Code code = DOWNLOAD_RUNNING;
        JobId id;
        int64_t progress = 0; ///< Bytes of the download, or of the extraction.
        int64_t total = 1;
    };

    using EventCallback = std::function<void(Event)>;

    SuperJob(JobId id, Hierarchy::Datasource datasource, vboost::shared_ptr<WorkerFactory> workers, JobFileUtils files,
             vboost::shared_ptr<InstalledMapListUtils> installed, EventCallback onEvent);

    [[nodiscard]] JobType getType() const { return type_; }
    [[nodiscard]] int getVersion() const { return datasource_.version; }
    [[nodiscard]] const Event& getEvent() const { return event_; }

    /// Whether the archive is the user's own, which cannot be downloaded again.
    [[nodiscard]] bool isImport() const { return source_ != ArchiveSource::DOWNLOADED; }

    /// Stores the new stage, then starts or pauses what belongs to it. APPLYING is ignored before EXTRACTED, and a
    /// download stage for an import.
    void switchType(JobType type);

    /// Takes up the stage that an earlier process left. An import goes on from its move, if that has brought the
    /// archive whole; otherwise, or without its records, it fails and gives the archive back.
    void restore(const RestoredJobState& found);

    /// Makes the user's file this job's archive, and extracts it; the archive is kept until the map is applied. A move
    /// that fails, or records that cannot be written before it, fail the job. Where the user's folder will not give
    /// the file up, the job works on a copy and keeps it only until the extraction is done.
    void extractFromUserCache(const std::string& path);

    /// A newer list serves the same version of the archive from this address.
    void onUrlChanged(const std::string& url);

    /// Takes the job's files along if the download base has changed.
    void onConfigUpdated();

    /// Ends all work; nothing is reported afterwards.
    void stopAll();

    /// Stops the job and deletes its directory. A user's archive whose map was not applied goes back to the user.
    void erase();

private:
    /// False when a record could not be written.
    bool storeState() const;
    void importArchive(const std::string& path);
    [[nodiscard]] bool keepsArchive() const { return source_ == ArchiveSource::USERS_ONLY_COPY; }
    void runCurrentStage();
    void resumeDownload();
    void resumeExtraction();
    void startApplication();
    void onDownloadEvent(PausableDownloadJob::Event event, int64_t writtenBytes);
    void onCacheExtractorEvent(CacheExtractorJob::Event event, int64_t bytes);
    void onCacheApplyingFinished(std::optional<Hierarchy::Map> map);
    void onDirectoryMoved(bool success);
    void setProgress(uint64_t progress, uint64_t total);

    /// Sends a user's archive whose map was not applied back to the user, from the job's directory or, after a move to
    /// another base that did not end, a former one. One that cannot leave keeps the directories whole, so that a later
    /// process takes the import up again.
    bool keepsUsersArchive();
    void notify(Event::Code code);

    const Worker& getOthersWorker();

    /// The worker on which the current stage touches the job's directory.
    const Worker& getCurrentWorker();

    Hierarchy::Datasource datasource_;
    vboost::shared_ptr<WorkerFactory> workers_;
    JobFileUtils files_;
    vboost::shared_ptr<InstalledMapListUtils> installed_;
    EventCallback onEvent_;
    Worker downloadWorker_;
    Worker othersWorker_;

    JobType type_ = JobType::NEW;
    Event event_;
    JobPaths paths_;
    ArchiveSource source_ = ArchiveSource::DOWNLOADED;
    std::string origin_; ///< For an import, the name of the user's file.
    bool applied_ = false;
    bool extracted_ = false;
    bool stopped_ = false;
    /// What a download taken up from an earlier process found on disk, which its first download job goes on from.
    uint64_t restoredBytes_ = 0;

    /// While the directory is being moved: where its files may still be, and whether a stage waits to be started.
    std::vector<JobPaths> formerPaths_;
    bool stageDeferred_ = false;

    vboost::shared_ptr<PausableDownloadJob> downloadJob_;
    vboost::shared_ptr<CacheExtractorJob> extractorJob_;
    std::optional<WorkQueue> import_;
    std::optional<WorkQueue> application_;
    std::optional<WorkQueue> directoryMove_;
};

} // namespace CacheDownload
