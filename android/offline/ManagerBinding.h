#pragma once

#include "android/bridge/ByteBufferOutputStream.h"
#include "android/offline/JavaConfig.h"
#include "common/src/util/Timer.h"
#include "offline/Manager.h"

namespace CacheDownload {

/// Joins a Manager to its Java object, and keeps a fast job from flooding that with progress events.
/// Main thread only. Owned by a shared pointer, because Java may close it from inside any callback.
class ManagerBinding final : public vboost::enable_shared_from_this<ManagerBinding>, private Manager::Callback {
public:
    ManagerBinding(jobject javaManager, jobject javaConfig);

    /// Ends the jobs' work and the callbacks.
    void close();

    [[nodiscard]] Manager& manager() { return *manager_; }
    void updateConfig(jobject javaConfig);

    /// Each buffer is good until the next call of the same kind.
    Jni::LocalRef<> getMapList();
    Jni::LocalRef<> getInstalledMapList();
    Jni::LocalRef<> getActiveJobs();

private:
    using Stream = std::unique_ptr<ByteBufferOutputStream>;

    static Stream newStream() { return ByteBufferOutputStream::create(ByteBufferOutputStream::USUAL_CAPACITY, false); }

    void onMapListUpdated(MapListStatus status) override;
    void onInstalledMapListUpdated(const JobId& id) override;
    void onInstalledMapListCleared() override;
    void onJobStateUpdated(const SuperJob::Event& event) override;

    void onProgress(const SuperJob::Event& event);
    void flush();
    void send(const std::vector<SuperJob::Event>& events);

    Jni::GlobalRef<> javaManager_;
    vboost::shared_ptr<JavaConfig> config_;
    vboost::shared_ptr<Manager> manager_;
    Stream mapListStream_ = newStream();
    Stream installedListStream_ = newStream();
    Stream activeJobsStream_ = newStream();
    Stream eventStream_ = newStream();
    Util::Timer throttle_;
    std::vector<SuperJob::Event> pendingProgress_; ///< The latest of each job.
};

} // namespace CacheDownload
