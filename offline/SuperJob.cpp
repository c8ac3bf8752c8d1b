/*
 * Drives one map archive through its stages while workers do the file and network work. switchType
 * records a stage, and runCurrentStage then starts, pauses or releases the matching job; results
 * come back through the handlers and leave through notify, which sends the one shared event_. The
 * end of a download or an extraction is merely reported, and the next stage has to be asked for
 * from outside. An import begins in importArchive and joins this path at EXTRACTING. While
 * directoryMove_ is set, stages that start work wait for onDirectoryMoved.
 */
#include "offline/SuperJob.h"

#include "common/src/io/FileManager.h"
#include "offline/CacheApplierJob.h"
#include "offline/Housekeeping.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Log.h"

#include <utility>

namespace CacheDownload {

SuperJob::SuperJob(JobId id, Hierarchy::Datasource datasource, vboost::shared_ptr<WorkerFactory> workers,
                   JobFileUtils files, vboost::shared_ptr<InstalledMapListUtils> installed, EventCallback onEvent)
    : datasource_(std::move(datasource))
    , workers_(std::move(workers))
    , files_(std::move(files))
    , installed_(std::move(installed))
    , onEvent_(std::move(onEvent))
    , downloadWorker_(workers_->getDownloadWorker())
    , event_{.id = id}
    , paths_(files_.getJobPaths(id, datasource_.version))
{
    // This overwrites the state file with NEW and DOWNLOADED, so what an earlier process left must
    // be read before the job is constructed; restore() works from that reading.
    storeJobType(paths_, type_, source_);
}

void SuperJob::switchType(JobType type)
{
    // The user's archive has no address to download it from.
    const bool downloads = type == JobType::DOWNLOADING || type == JobType::DOWNLOAD_PAUSED;
    // A repeated stage is dropped, so asking twice neither restarts work nor sends a second event.
    // APPLYING needs extracted_, which the EXTRACTED stage sets and a new extraction clears.
    if (stopped_ || type == type_ || (type == JobType::APPLYING && !extracted_) || (downloads && isImport()))
        return;
    type_ = type;
    storeJobType(paths_, type_, source_);
    runCurrentStage();
}

void SuperJob::restore(const RestoredJobState& found)
{
    const JobType type = found.jobType;
    source_ = found.source;
    if (isImport()) {
        origin_ = found.origin.value_or(paths_.fallbackOrigin);
        // Without its data source, or with its move not done, an import cannot go on: its archive goes back.
        if (!found.imported || (type == JobType::IMPORTING && !sizeOfFile(paths_.zipName))) {
            type_ = JobType::IMPORTING;
            notify(Event::FAILED);
            return;
        }
        if (type == JobType::IMPORTING) {
            type_ = JobType::IMPORTING;
            // The constructor has put DOWNLOADED into the state file, so the import's records are
            // written again before its archive is moved.
            storeState();
            importArchive(found.origin ? files_.getUserArchiveDir() + *found.origin : std::string());
            return;
        }
    }
    if (type == JobType::DOWNLOADING || type == JobType::DOWNLOAD_PAUSED) {
        // Kept for resumeDownload(), which may come much later if the download is paused. With 300
        // of 1000 bytes on disk, the event shows 300 of 1000 before any download job exists.
        restoredBytes_ = found.downloadedBytes;
        setProgress(restoredBytes_, datasource_.downloadSize);
    } else {
        setProgress(type == JobType::EXTRACTED ? datasource_.size : 0, datasource_.size);
    }
    switchType(type);
}

void SuperJob::onUrlChanged(const std::string& url)
{
    datasource_.url = url;
    if (downloadJob_)
        downloadJob_->onUrlChanged(url);
}

void SuperJob::extractFromUserCache(const std::string& path)
{
    source_ = ArchiveSource::USERS_ONLY_COPY;
    // In "/maps/a.zip" the last slash is at 5, so the name starts at 6 and is "a.zip". Without a
    // slash, npos + 1 wraps to 0 and the whole path is the name.
    origin_ = path.substr(path.rfind('/') + 1);
    // Set without switchType, which stores just the stage and the source: an import also needs its
    // data source and origin on disk, and must know that they got there.
    type_ = JobType::IMPORTING;
    // Whatever becomes of the process, the directory must tell whose archive it holds before the archive is in it.
    if (!storeState()) {
        kdLogFormatMessage("offline maps: cannot record the import of %s; it stays", path.c_str());
        notify(Event::FAILED);
        return;
    }
    importArchive(path);
}

void SuperJob::importArchive(const std::string& path)
{
    // Off removable storage the move is a copy of the whole archive.
    import_.emplace(getOthersWorker())
        .run([path, archive = paths_.zipName](
                 const Cancelled& cancelled) { return FileMoveJob::importArchive(path, archive, cancelled); },
             [this](FileMoveJob::Import outcome) {
                 if (outcome == FileMoveJob::Import::FAILED) {
                     notify(Event::FAILED);
                     return;
                 }
                 if (outcome == FileMoveJob::Import::COPIED) {
                     kdLogFormatMessage("offline maps: the user's folder keeps %s; the job works on a copy",
                                        origin_.c_str());
                     // This has to precede switchType: the stored record carries source_, and
                     // resumeExtraction() asks keepsArchive(), which is false from here on.
                     source_ = ArchiveSource::COPY_OF_USERS;
                 }
                 switchType(JobType::EXTRACTING);
             });
}

void SuperJob::onConfigUpdated()
{
    JobPaths paths = files_.getJobPaths(event_.id, datasource_.version);
    if (stopped_ || paths.baseDir == paths_.baseDir)
        return;

    // The move joins the queue of the running stage: what was scheduled before it has the old paths, the rest the new.
    const JobPaths former = std::exchange(paths_, std::move(paths));
    // Moves can pile up: after A to B to C with none ended, this holds A and B while paths_ is C,
    // and erase() has to look in all three.
    formerPaths_.push_back(former);
    storeState();
    if (!directoryMove_)
        directoryMove_.emplace(getCurrentWorker());
    directoryMove_->run(
        [former, current = paths_](const Cancelled& cancelled) {
            return FileMoveJob::moveJobDirectory(former, current, cancelled);
        },
        [this](bool success) { onDirectoryMoved(success); });

    if (downloadJob_)
        downloadJob_->onFilePathChanged(paths_.zipName);
    if (extractorJob_) {
        extractorJob_->onCacheBaseDirChanged(paths_.zipName, paths_.extractFolder);
        if (keepsArchive())
            extractorJob_->keepArchiveAs(paths_.keptArchiveName);
    }
}

void SuperJob::stopAll()
{
    // Set first, so that notify() stays silent whatever the calls below report. Each job pointer
    // is emptied before its job is stopped, so a callback from within finds no job to act on.
    stopped_ = true;
    if (const auto download = std::exchange(downloadJob_, nullptr))
        download->stop();
    if (const auto extractor = std::exchange(extractorJob_, nullptr))
        extractor->pause();
    import_.reset();
    application_.reset();
    directoryMove_.reset();
}

void SuperJob::erase()
{
    // Taken before stopAll(), which clears the pointers that getCurrentWorker() decides by. Asked
    // afterwards, it would name the other worker even for a download, and the cleanup would not
    // follow that download's last writes on their own worker.
    const Worker& worker = getCurrentWorker();
    stopAll();
    if (keepsUsersArchive())
        return;
    CleanupJob::execute(paths_.baseDir, worker);
    for (const JobPaths& former : formerPaths_)
        CleanupJob::execute(former.baseDir, worker);
}

bool SuperJob::keepsUsersArchive()
{
    if (!isImport() || applied_)
        return false;
    // A move to another base that did not end may have left the archive in a former directory.
    std::vector<JobPaths> places = {paths_};
    places.insert(places.end(), formerPaths_.begin(), formerPaths_.end());
    for (const JobPaths& place : places) {
        // The search ends at the first place that had an archive. After a move from A to B that
        // was cut short, B may answer NO_ARCHIVE, and A is tried next; if the archive leaves A,
        // the result is false and erase() deletes both directories.
        const auto sent = FileMoveJob::sendArchiveHome(place, origin_, files_.getUserArchiveDir(), downloadWorker_);
        if (sent != FileMoveJob::SentHome::NO_ARCHIVE)
            return sent == FileMoveJob::SentHome::STAYS;
    }
    return false;
}

bool SuperJob::storeState() const
{
    if (isImport() && !(storeImport(paths_, datasource_) && storeOrigin(paths_, origin_)))
        return false;
    return storeJobType(paths_, type_, source_);
}

void SuperJob::runCurrentStage()
{
    const auto self = shared_from_this();
    const bool startsWork = type_ == JobType::DOWNLOADING || type_ == JobType::EXTRACTING || type_ == JobType::APPLYING;
    // Worked out afresh on each call, so a pause asked for during a directory move cancels the
    // start that was waiting.
    stageDeferred_ = startsWork && directoryMove_;
    // An application runs to its end, whatever is asked meanwhile.
    if (stageDeferred_ || (startsWork && application_))
        return;

    switch (type_) {
    case JobType::DOWNLOADING:
        resumeDownload();
        break;
    case JobType::DOWNLOAD_PAUSED:
        if (downloadJob_) {
            downloadJob_->pause();
            notify(Event::DOWNLOAD_PAUSED);
        }
        break;
    case JobType::DOWNLOADED:
        downloadJob_.reset();
        break;
    case JobType::EXTRACTING:
        resumeExtraction();
        break;
    case JobType::EXTRACTION_PAUSED:
        if (extractorJob_) {
            extractorJob_->pause();
            notify(Event::EXTRACTION_PAUSED);
        }
        break;
    case JobType::EXTRACTED:
        extracted_ = true;
        break;
    case JobType::APPLYING:
        startApplication();
        break;
    case JobType::NEW:
    case JobType::IMPORTING:
        break;
    }
}

void SuperJob::resumeDownload()
{
    if (!downloadJob_) {
        // The download goes on from the bytes on disk, so they are its progress until it writes more.
        setProgress(std::exchange(restoredBytes_, 0), datasource_.downloadSize);
        downloadJob_ =
            vboost::make_shared<PausableDownloadJob>(datasource_.url, paths_.zipName, datasource_.downloadSize,
                                                     downloadWorker_, vboost::bind<&SuperJob::onDownloadEvent>(this));
    }
    downloadJob_->resume();
    // If resume() reports a failure before it returns, onDownloadEvent() has already switched to
    // DOWNLOAD_PAUSED, and a running event must not follow.
    if (type_ == JobType::DOWNLOADING)
        notify(Event::DOWNLOAD_RUNNING);
}

void SuperJob::resumeExtraction()
{
    if (!extractorJob_) {
        extracted_ = false;
        setProgress(0, datasource_.size);
        extractorJob_ = vboost::make_shared<CacheExtractorJob>(paths_.zipName, paths_.extractFolder, getOthersWorker(),
                                                               vboost::bind<&SuperJob::onCacheExtractorEvent>(this),
                                                               ArchiveLimits{.declaredBytes = datasource_.size});
        if (keepsArchive())
            extractorJob_->keepArchiveAs(paths_.keptArchiveName);
    }
    // An archive that is refused fails the job from its worker.
    extractorJob_->resume();
    if (type_ == JobType::EXTRACTING)
        notify(Event::EXTRACTION_RUNNING);
}

void SuperJob::startApplication()
{
    // The application uses downloadWorker_, which getCurrentWorker() returns once application_ is
    // set, so a move or cleanup asked for meanwhile goes to the same worker.
    extractorJob_.reset();
    application_.emplace(downloadWorker_)
        .run([from = paths_, to = files_.getCacheBaseDir()](
                 const Cancelled& cancelled) { return CacheApplierJob::apply(from, to, cancelled); },
             [this](std::optional<Hierarchy::Map> map) { onCacheApplyingFinished(std::move(map)); });
}

void SuperJob::onDownloadEvent(PausableDownloadJob::Event event, int64_t writtenBytes)
{
    using Download = PausableDownloadJob::Event;
    const auto self = shared_from_this();
    event_.progress = writtenBytes;
    switch (event) {
    case Download::FINISHED:
        notify(Event::DOWNLOAD_FINISHED);
        break;
    case Download::BYTES_RECEIVED:
        break;
    case Download::BYTES_WRITTEN:
        notify(Event::DOWNLOAD_PROGRESS);
        break;
    case Download::RESTARTED:
        notify(Event::DOWNLOAD_RESTARTED);
        break;
    case Download::WRITE_FAILED:
    case Download::OVERRUN:
    case Download::REQUEST_FAILED:
        // Pausing comes first, so the listener gets DOWNLOAD_PAUSED and then the failure, and a
        // later switch to DOWNLOADING is not dropped as a repeat.
        if (type_ == JobType::DOWNLOADING)
            switchType(JobType::DOWNLOAD_PAUSED);
        notify(event == Download::REQUEST_FAILED ? Event::DOWNLOAD_FAILED : Event::FAILED);
        break;
    }
}

void SuperJob::onCacheExtractorEvent(CacheExtractorJob::Event event, int64_t bytes)
{
    using Extraction = CacheExtractorJob::Event;
    // The extractor reports the bytes of each step, not a running total as the download does:
    // entries of 40 and 60 bytes take the progress to 40 and then to 100.
    event_.progress += bytes;
    if (event == Extraction::ENTRY_EXTRACTED)
        notify(Event::EXTRACTION_PROGRESS);
    else
        notify(event == Extraction::FINISHED ? Event::EXTRACTION_FINISHED : Event::FAILED);
}

void SuperJob::onCacheApplyingFinished(std::optional<Hierarchy::Map> map)
{
    if (map)
        map->datasources.front().downloadSize = datasource_.downloadSize;
    // Without a map the installed list is left alone. Both steps must succeed before applied_ is
    // true, because erase() then no longer gives the user's archive back.
    applied_ = map && installed_->writeInstalledMapInfo(event_.id, *map);
    notify(applied_ ? Event::APPLIED : Event::FAILED);
}

void SuperJob::onDirectoryMoved(bool success)
{
    if (!success) {
        notify(Event::FAILED);
    } else if (directoryMove_->isIdle()) {
        // The queue has to be gone before runCurrentStage(), which would otherwise defer the
        // waiting stage again. While a further move is queued, isIdle() is false and all this is
        // left to the last one.
        directoryMove_.reset();
        formerPaths_.clear();
        // A move there and back again has deleted the state along with the first directory.
        storeState();
        if (stageDeferred_)
            runCurrentStage();
    }
}

void SuperJob::setProgress(uint64_t progress, uint64_t total)
{
    event_.progress = Pal::saturate<int64_t>(progress);
    event_.total = Pal::saturate<int64_t>(total);
}

void SuperJob::notify(Event::Code code)
{
    if (stopped_)
        return;
    // Keeps the job, and with it onEvent_ itself, alive while the callback runs.
    const auto self = shared_from_this();
    event_.code = code;
    onEvent_(event_);
}

const Worker& SuperJob::getOthersWorker()
{
    if (!othersWorker_)
        othersWorker_ = workers_->getExtractorWorker();
    return othersWorker_;
}

const Worker& SuperJob::getCurrentWorker()
{
    return downloadJob_ || application_ ? downloadWorker_ : getOthersWorker();
}

} // namespace CacheDownload
