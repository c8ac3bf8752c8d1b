#pragma once

#include "common/src/view/FileSystemMountEventDispatcher.h"
#include "offline/MapListRequest.h"
#include "offline/StoredState.h"
#include "offline/SuperJob.h"
#include "offline/UserCacheUtils.h"
#include "pal/vboost/unordered.h"

#include <set>

namespace CacheDownload {

struct JobInfo {
    JobType jobType = JobType::NEW;
    int64_t progress = 0;
    int64_t total = 0;
    JobId id;
};

/// Offline maps, as the application drives them: the available and the installed list, and one job for each data source
/// on its way from the one to the other. Jobs survive the process. Owned by a shared pointer; main thread only.
/// No operation reports an error, except through the callback.
class Manager final : public FileSystemMountEventHandler, public vboost::enable_shared_from_this<Manager> {
public:
    /// May call the manager, and may release it.
    class Callback {
    public:
        virtual ~Callback() = default;

        virtual void onMapListUpdated(MapListStatus status) = 0;
        virtual void onInstalledMapListUpdated(const JobId& id) = 0;
        virtual void onInstalledMapListCleared() = 0;
        virtual void onJobStateUpdated(const SuperJob::Event& event) = 0;
    };

    /// Takes up the jobs on disk; without a stored list, when the first list arrives.
    explicit Manager(vboost::shared_ptr<AbstractConfig> config);
    ~Manager() override;

    /// Start and stop following the application's storage events. Both throw vboost::bad_weak_ptr unless a shared
    /// pointer owns the manager.
    void init();
    void shutdown();

    /// Not owned; null for none.
    void setCallback(Callback* callback) { callback_ = callback; }

    void updateMapList();
    [[nodiscard]] bool isUpdatingMapList() const { return mapListTask_.isWorking(); }
    [[nodiscard]] const Hierarchy::MapList& getMapList() const { return state_.mapList; }

    [[nodiscard]] const Hierarchy::MapList& getInstalledMapList() const { return installed_.list; }
    void populateInstalledMapList();

    /// Forgets the installed maps, but leaves their tiles.
    void clearInstalledMapList();
    void eraseDownloadedMap(const JobId& id);

    /// Each makes the job if the available list has the key, and does nothing otherwise; a download only of a data
    /// source with an address.
    void resumeDownloadJob(const JobId& id) { switchJob(id, JobType::DOWNLOADING); }
    void pauseDownloadJob(const JobId& id) { switchJob(id, JobType::DOWNLOAD_PAUSED); }
    void resumeCacheExtractingJob(const JobId& id) { switchJob(id, JobType::EXTRACTING); }
    void pauseCacheExtractingJob(const JobId& id) { switchJob(id, JobType::EXTRACTION_PAUSED); }
    void applyJob(const JobId& id) { switchJob(id, JobType::APPLYING); }

    /// Tells the callback, which still finds the job, and then deletes the job's files.
    void eraseJob(JobId id);
    void pauseAll();
    [[nodiscard]] std::vector<JobInfo> getActiveJobs() const;

    /// All zeros when there is no such job.
    [[nodiscard]] JobInfo getActiveJob(const JobId& id) const;

    /// Makes a job of each archive in the user's directory. A ".zip" file that is not a map archive, or whose name is
    /// too long to come back, stays as it is, and is reported once; one that the medium fails to read stays for the
    /// next time.
    /// An archive of a map that is installed in its version or a later one stays with the user, and so does each
    /// archive whose job fails or is erased before its map is applied: it goes back under its own name.
    void grabUserCaches();

    /// The configuration may answer differently from now on. Each job knows where it was, and moves if it has to.
    void onConfigUpdated();

    void onFileSystemUmountEvent() override { onConfigUpdated(); }
    void onFileSystemMountEvent() override { onConfigUpdated(); }

private:
    using Job = vboost::shared_ptr<SuperJob>;

    void restoreState();
    void restoreJobs();
    void applyRestoredJobsState();
    void onMapListRequestReady(MapListRequest::Response response);
    void mergeNewMaplist(const Hierarchy::Index& newIndex);
    void processEntry(const UserCacheUtils::Entry& entry);

    [[nodiscard]] Job findJob(const JobId& id) const;
    Job createJobIfNeed(const JobId& id, const Hierarchy::Datasource& datasource);
    void switchJob(const JobId& id, JobType type);
    void onJobStateUpdated(SuperJob::Event event);
    void onInstalledMapsChanged(const JobId& id);
    void signal(const SuperJob::Event& event);

    /// For the length of an operation that calls back. Null during construction, when there is no callback yet.
    [[nodiscard]] vboost::shared_ptr<Manager> keepAlive() { return weak_from_this().lock(); }

    vboost::shared_ptr<AbstractConfig> config_;
    JobFileUtils files_;
    vboost::shared_ptr<WorkerFactory> workers_;
    vboost::shared_ptr<InstalledMapListUtils> installedUtils_;
    Callback* callback_ = nullptr;

    ManagerState state_;
    Hierarchy::Index mapIndex_;
    InstalledMaps installed_;
    std::vector<RestoredJobState> restoredJobs_;
    std::set<std::string> sweptBases_; ///< Download bases cleared of what earlier processes condemned.
    UserCacheUtils::Finder userCaches_;
    vboost::unordered_map<JobId, Job, JobId::Hasher> jobs_;
    std::vector<JobId> erasing_; ///< Whose callback runs: erasing one again from there does nothing.
    Network::NetworkTaskHolder mapListTask_;
};

} // namespace CacheDownload
