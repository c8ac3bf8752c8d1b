#include "offline/Manager.h"

#include "common/src/view/BaseApp.h"
#include "offline/Housekeeping.h"
#include "pal/core/Log.h"

#include <algorithm>
#include <utility>

namespace CacheDownload {

namespace {

using Event = SuperJob::Event;

constexpr std::size_t EXTRACTOR_WORKERS = 2;

const Hierarchy::Datasource* lookUp(const Hierarchy::Index& index, const JobId& id)
{
    const auto found = index.find(id);
    return found == index.end() ? nullptr : &found->second;
}

JobInfo describe(const SuperJob& job)
{
    const Event& event = job.getEvent();
    return {job.getType(), event.progress, event.total, event.id};
}

} // namespace

Manager::Manager(vboost::shared_ptr<AbstractConfig> config)
    : config_(std::move(config))
    , files_(config_)
    , workers_(vboost::make_shared<WorkerFactory>(EXTRACTOR_WORKERS))
    , installedUtils_(vboost::make_shared<InstalledMapListUtils>(files_))
{
    populateInstalledMapList();
    restoreState();
    restoreJobs();
}

Manager::~Manager()
{
    for (const auto& [id, job] : jobs_)
        job->stopAll();
}

void Manager::init()
{
    const auto self = shared_from_this();
    if (BaseApp* app = BaseApp::get())
        app->getFileSystemEventDispatcher()->addHandler(self);
}

void Manager::shutdown()
{
    const auto self = shared_from_this();
    if (BaseApp* app = BaseApp::get())
        app->getFileSystemEventDispatcher()->removeHandler(this);
}

void Manager::onConfigUpdated()
{
    const auto self = keepAlive();
    kdMkdirAllVRL(files_.getDownloadBaseDir().c_str());
    restoreState();
    updateMapList();
    populateInstalledMapList();
    for (const auto& [id, job] : jobs_)
        job->onConfigUpdated();
    restoreJobs();
}

void Manager::restoreState()
{
    state_ = ManagerState::restoreState(files_);
    mapIndex_ = state_.mapList.indexMapList();
}

void Manager::restoreJobs()
{
    // What this process condemns it deletes itself, and a job that is moving away may still be reading from it.
    if (sweptBases_.insert(files_.getDownloadBaseDir()).second)
        CleanupJob::resume(files_.getDownloadBaseDir(), *workers_);
    // The user's archives of jobs that an earlier process gave up, and which did not get home; the user's storage may
    // have come back since.
    const std::string waiting = files_.getUserCacheBaseDir();
    FileMoveJob::sweepGiveBacks(files_.getUserArchiveDir(), waiting, workers_->getDownloadWorker());
    for (const std::string& name : listDirectory(waiting).files)
        FileMoveJob::giveBack(waiting + name, files_.getUserArchiveDir(), name, workers_->getDownloadWorker());
    restoredJobs_ = restoreJobsState(files_);
    std::erase_if(restoredJobs_, [this](const RestoredJobState& found) {
        const Job live = findJob(found.id);
        return live && live->getVersion() == found.version;
    });
    if (!state_.mapList.maps.empty())
        applyRestoredJobsState();
}

void Manager::applyRestoredJobsState()
{
    std::vector<RestoredJobState> others;
    for (RestoredJobState found : std::exchange(restoredJobs_, {})) {
        kdLogFormatMessage("to restore: [(%d, %d), %d] state == %d", found.id.mapId, found.id.datasourceId,
                           found.version, static_cast<int>(found.jobType));
        const Hierarchy::Datasource* source = found.isImport() ? nullptr : lookUp(mapIndex_, found.id);
        // Without an address nothing can be downloaded: such a directory is what an import left before its records.
        if (source && (source->url.empty() || source->version != found.version))
            source = nullptr;
        // An archive that the list cannot download again may be the user's only copy.
        if (!source && found.recordsLost)
            found.source = ArchiveSource::USERS_ONLY_COPY;
        // An import whose data source is lost is taken up all the same, to give its archive back.
        const Hierarchy::Datasource lost{.id = found.id.datasourceId, .version = found.version};
        if (found.isImport())
            source = found.imported ? &*found.imported : &lost;
        if (source && source->version == found.version && !findJob(found.id))
            createJobIfNeed(found.id, *source)->restore(found);
        else
            others.push_back(found);
    }

    for (const RestoredJobState& found : others) {
        const Job live = findJob(found.id);
        if (live && live->getVersion() == found.version)
            continue;
        // A job of another version has the key, but the user's archive is no less the user's for that.
        const JobPaths paths = files_.getJobPaths(found.id, found.version);
        if (found.isImport() &&
            FileMoveJob::sendArchiveHome(paths, found.origin.value_or(paths.fallbackOrigin), files_.getUserArchiveDir(),
                                         workers_->getDownloadWorker()) == FileMoveJob::SentHome::STAYS)
            continue;
        CleanupJob::execute(paths.baseDir, workers_->getDownloadWorker());
        if (!live)
            signal({Event::JOB_ERASED, found.id});
    }
}

void Manager::updateMapList()
{
    mapListTask_.cancel();
    mapListTask_.submit(vboost::make_shared<MapListRequest>(config_, state_.lastModified,
                                                            vboost::bind<&Manager::onMapListRequestReady>(this)));
}

void Manager::onMapListRequestReady(MapListRequest::Response response)
{
    const auto self = keepAlive();
    mapListTask_.onFinished();
    // Only a new list is stored with its date: after a 304 or a failure the next request asks about the stored one.
    if (response.status == MapListStatus::UPDATED) {
        Hierarchy::Index index = response.list.indexMapList();
        mergeNewMaplist(index);
        state_ = {std::move(response.lastModified), std::move(response.list)};
        mapIndex_ = std::move(index);
        state_.saveState(files_);
        applyRestoredJobsState();
    }
    if (callback_)
        callback_->onMapListUpdated(response.status);
}

void Manager::mergeNewMaplist(const Hierarchy::Index& newIndex)
{
    for (const auto& [id, source] : newIndex) {
        const Hierarchy::Datasource* known = lookUp(mapIndex_, id);
        const Job job = findJob(id);
        if (!job || job->isImport())
            continue;
        if (known && known->version != source.version)
            eraseJob(id);
        else if (job->getVersion() == source.version)
            // A job taken up from an earlier process has the address of the list that it stored.
            job->onUrlChanged(source.url);
    }
}

void Manager::populateInstalledMapList()
{
    installed_ = installedUtils_->populateInstalledMapList();
}

void Manager::clearInstalledMapList()
{
    installedUtils_->eraseInstalledMapList();
    installed_ = {};
    if (callback_)
        callback_->onInstalledMapListCleared();
}

void Manager::eraseDownloadedMap(const JobId& id)
{
    if (!lookUp(installed_.index, id))
        return;
    installedUtils_->eraseDownloadedMap(id, workers_->getDownloadWorker(), [this, id] {
        const auto self = keepAlive();
        signal({Event::MAP_ERASED, id});
        onInstalledMapsChanged(id);
    });
}

void Manager::onInstalledMapsChanged(const JobId& id)
{
    populateInstalledMapList();
    if (callback_)
        callback_->onInstalledMapListUpdated(id);
}

void Manager::grabUserCaches()
{
    const auto self = keepAlive();
    kdMkdirAllVRL(files_.getUserCacheBaseDir().c_str());
    const auto entries = userCaches_.grabUserCaches(config_->userCacheBaseDir(), files_.getUserCacheBaseDir());
    for (const UserCacheUtils::Entry& entry : entries)
        processEntry(entry);
    if (!entries.empty())
        populateInstalledMapList();
}

void Manager::processEntry(const UserCacheUtils::Entry& entry)
{
    if (entry.unreadable) {
        // A medium's error may pass: the file is looked at again the next time.
        kdLogFormatMessage("offline maps: %s could not be read now, and stays for the next look", entry.path.c_str());
        return;
    }
    const Hierarchy::Datasource& source = entry.map->datasources.front();
    const JobId id{entry.map->id, source.id};
    // The user's folder may keep what it could not give up, and this job imports it already.
    if (const Job job = findJob(id); job && job->isImport() && job->getVersion() >= source.version)
        return;
    if (const auto* installed = lookUp(installed_.index, id)) {
        // Nothing is gained by taking the user's copy of what is installed.
        if (installed->version >= source.version)
            return;
        kdRemove(files_.getVersionFileNameForJob(id).c_str());
    }

    // The list is saved before the job starts: a later process takes up no job until it has a list.
    const bool isNew = mapIndex_.emplace(id, source).second;
    if (isNew) {
        state_.mapList.maps.push_back(*entry.map);
        state_.saveState(files_);
    }
    eraseJob(id);
    createJobIfNeed(id, source)->extractFromUserCache(entry.path);
    if (isNew && callback_)
        callback_->onMapListUpdated(MapListStatus::UPDATED);
}

Manager::Job Manager::findJob(const JobId& id) const
{
    const auto found = jobs_.find(id);
    return found == jobs_.end() ? nullptr : found->second;
}

Manager::Job Manager::createJobIfNeed(const JobId& id, const Hierarchy::Datasource& datasource)
{
    if (Job job = findJob(id))
        return job;
    return jobs_[id] = vboost::make_shared<SuperJob>(id, datasource, workers_, files_, installedUtils_,
                                                     vboost::bind<&Manager::onJobStateUpdated>(this));
}

void Manager::switchJob(const JobId& id, JobType type)
{
    const Hierarchy::Datasource* source = lookUp(mapIndex_, id);
    // A map that came in the user's archive has no address: only its import's own job may go on, since a job made for
    // it here, paused or running, could never finish.
    if (source && source->url.empty())
        source = nullptr;
    if (const Job job = source ? createJobIfNeed(id, *source) : findJob(id))
        job->switchType(type);
}

void Manager::eraseJob(JobId id)
{
    const auto self = keepAlive();
    const Job job = findJob(id);
    if (!job || std::ranges::find(erasing_, id) != erasing_.end())
        return;

    // The callback still finds the job that it is told of.
    erasing_.push_back(id);
    signal({Event::JOB_ERASED, id});
    std::erase(erasing_, id);
    if (findJob(id) == job) {
        jobs_.erase(id);
        job->erase();
    }
}

void Manager::pauseAll()
{
    const auto self = keepAlive();
    for (const auto& [id, job] : decltype(jobs_)(jobs_)) {
        if (job->getType() == JobType::DOWNLOADING)
            job->switchType(JobType::DOWNLOAD_PAUSED);
        else if (job->getType() == JobType::EXTRACTING)
            job->switchType(JobType::EXTRACTION_PAUSED);
    }
}

std::vector<JobInfo> Manager::getActiveJobs() const
{
    std::vector<JobInfo> active;
    for (const auto& [id, job] : jobs_)
        active.push_back(describe(*job));
    return active;
}

JobInfo Manager::getActiveJob(const JobId& id) const
{
    const Job job = findJob(id);
    return job ? describe(*job) : JobInfo();
}

void Manager::onJobStateUpdated(Event event)
{
    const auto self = keepAlive();
    const Job job = findJob(event.id);
    if (event.code == Event::DOWNLOAD_FINISHED)
        job->switchType(JobType::DOWNLOADED);
    else if (event.code == Event::EXTRACTION_FINISHED)
        job->switchType(JobType::EXTRACTED);
    else if (event.code == Event::FAILED)
        eraseJob(event.id);

    signal(event);

    if (event.code == Event::APPLIED) {
        onInstalledMapsChanged(event.id);
        // The callback may have replaced the job with a new one.
        if (findJob(event.id) == job)
            eraseJob(event.id);
    }
}

void Manager::signal(const Event& event)
{
    if (callback_)
        callback_->onJobStateUpdated(event);
}

} // namespace CacheDownload
