#include "android/offline/ManagerBinding.h"

#include "common/src/io/Collections.h"
#include "offline/ScaleDirectories.h"

#include <utility>

namespace CacheDownload {

namespace {

using Event = SuperJob::Event;

constexpr std::chrono::milliseconds PROGRESS_INTERVAL{500};

void writeId(IO::OutputStream& out, const JobId& id)
{
    out.writeInt(id.mapId);
    out.writeInt(id.datasourceId);
}

Jni::LocalRef<> rewrite(ByteBufferOutputStream& out, const Hierarchy::MapList& list)
{
    out.reset();
    list.writeToStream(out);
    return out.getByteBuffer();
}

} // namespace

ManagerBinding::ManagerBinding(jobject javaManager, jobject javaConfig)
    : javaManager_(javaManager)
    , config_(vboost::make_shared<JavaConfig>(javaConfig))
    , throttle_([this] { flush(); })
{
    // Downloads may run before the application is first resumed, and their retries need to hear of the network.
    static std::once_flag networkResumed;
    std::call_once(networkResumed, [] { Network::NetworkManager::getInstance()->onResumed(); });

    moveOldDirectoriesToScale(config_->downloadBaseDir());
    manager_ = vboost::make_shared<Manager>(config_);
    manager_->init();
    manager_->setCallback(this);
}

void ManagerBinding::close()
{
    manager_->shutdown();
    manager_->setCallback(nullptr);
    manager_.reset();
    javaManager_.reset();
    throttle_.cancel();
}

void ManagerBinding::updateConfig(jobject javaConfig)
{
    config_->rebind(javaConfig);
    manager_->onConfigUpdated();
}

Jni::LocalRef<> ManagerBinding::getMapList()
{
    return rewrite(*mapListStream_, manager_->getMapList());
}

Jni::LocalRef<> ManagerBinding::getInstalledMapList()
{
    return rewrite(*installedListStream_, manager_->getInstalledMapList());
}

Jni::LocalRef<> ManagerBinding::getActiveJobs()
{
    ByteBufferOutputStream& out = *activeJobsStream_;
    out.reset();
    IO::writeCollection(out, manager_->getActiveJobs(), [&](const JobInfo& job) {
        out.writeInt(static_cast<int32_t>(job.jobType));
        out.writeLongLong(job.progress);
        out.writeLongLong(job.total);
        writeId(out, job.id);
    });
    return out.getByteBuffer();
}

void ManagerBinding::onMapListUpdated(MapListStatus status)
{
    Jni::call(javaManager_.local(), "onMapListUpdated", "(I)V", static_cast<jint>(status));
}

void ManagerBinding::onInstalledMapListUpdated(const JobId& id)
{
    Jni::call(javaManager_.local(), "onInstalledMapListUpdated", "(II)V", jint{id.mapId}, jint{id.datasourceId});
}

void ManagerBinding::onInstalledMapListCleared()
{
    Jni::call(javaManager_.local(), "onInstalledMapListCleared", "()V");
}

void ManagerBinding::onJobStateUpdated(const Event& event)
{
    if (event.code == Event::DOWNLOAD_PROGRESS || event.code == Event::EXTRACTION_PROGRESS) {
        onProgress(event);
        return;
    }
    const auto self = shared_from_this();
    flush();
    send({event});
    throttle_.cancel();

    // A job that Java has erased meanwhile must not be made again, only to fail for want of an archive.
    if (event.code == Event::DOWNLOAD_FINISHED && manager_ && manager_->getActiveJob(event.id).jobType != JobType::NEW)
        manager_->resumeCacheExtractingJob(event.id);
}

void ManagerBinding::onProgress(const Event& event)
{
    if (throttle_.isStarted()) {
        std::erase_if(pendingProgress_, [&](const Event& pending) { return pending.id == event.id; });
        pendingProgress_.push_back(event);
    } else {
        throttle_.start(Util::Timer::ONESHOT, PROGRESS_INTERVAL);
        send({event});
    }
}

void ManagerBinding::flush()
{
    if (!pendingProgress_.empty())
        send(std::exchange(pendingProgress_, {}));
}

void ManagerBinding::send(const std::vector<Event>& events)
{
    const auto self = shared_from_this();
    ByteBufferOutputStream& out = *eventStream_;
    out.reset();
    IO::writeCollection(out, events, [&](const Event& event) {
        out.writeInt(event.code);
        writeId(out, event.id);
        out.writeLongLong(event.progress);
        out.writeLongLong(event.total);
    });
    Jni::call(javaManager_.local(), "onJobStateUpdated", "(Ljava/nio/ByteBuffer;)V", out.getByteBuffer());
}

} // namespace CacheDownload
