#pragma once

#include "common/src/tiles/DiskTileSource.h"
#include "common/src/tiles/LoadingQueue.h"

#include <string>

namespace Orvik::Manager::Disk {

class DiskTileStorage;

/// Turns the disk stage's queues into tasks for the shared worker, the only thread that uses or releases the storage.
/// Destroying it drops the reads and writes that have not started.
class DiskTileSourceImpl final : public DiskTileSource {
public:
    using StorageFactory = std::function<vboost::shared_ptr<DiskTileStorage>()>;

    /// On the platform's storage for tiles of that scale and language.
    DiskTileSourceImpl(int scale, const std::string& language);
    explicit DiskTileSourceImpl(StorageFactory createStorage);
    ~DiskTileSourceImpl() override;

    void addToLoadingQueue(const RequestPtr& request) override;
    /// Requests that were flushed already are read and reported all the same.
    void cancelLoadingRequests(const Requests& requests) override;
    void cancelAllLoadingRequests() override;
    void flushLoadingQueue() override;

    void addToWritingQueue(const vboost::shared_ptr<CombinedDiskTileWriteRequest>& write) override;
    void flushWritingQueue() override;
    void erase(int mode, TileManager::ClearCallback done) override;
    /// While a measurement is waiting or running, its result answers the new caller too, unless an erasure was asked
    /// for since it was.
    void calcCacheSize(TileManager::SizeCallback done) override;
    /// A measurement that was outstanding runs after the erasures, on the new storage.
    void recreate() override;

private:
    struct Operation;
    struct Measurement;
    class StorageTask;

    void schedule(Operation operation);
    void scheduleFlushTaskAndResetStorage();

    StorageFactory createStorage_;
    vboost::shared_ptr<DiskTileStorage> storage_;
    LoadingQueue<InternalTileRequest> loadingQueue_;
    LoadingQueue<CombinedDiskTileWriteRequest> writingQueue_;
    /// Scheduled and not completed, oldest first.
    std::vector<vboost::shared_ptr<StorageTask>> tasks_;
    /// The measurement that has not answered yet, if any.
    std::weak_ptr<Measurement> measuring_;
};

} // namespace Orvik::Manager::Disk
