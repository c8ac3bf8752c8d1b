/*
 * Turns reads, writes, erasures and measurements of the disk storage into operations for the
 * shared task manager's worker, and reports their results on the main thread. `schedule` wraps
 * each operation in a `StorageTask` and keeps it in `tasks_` until it completes, so that it can be
 * cancelled, detached from a dying source or repeated on a new storage. Maintenance runs before
 * reads, and reads before writes.
 */
#include "common/src/tiles/DiskTileSourceImpl.h"

#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "common/src/tiles/disk/DiskTileStorage.h"
#include "common/src/tiles/disk/PlatformDiskTileStorage.h"

#include <algorithm>
#include <memory>

namespace Orvik::Manager::Disk {

namespace {

constexpr size_t BATCH_SIZE = 3;

// The priorities also tell the kinds of work apart: the destructor and `cancelAllLoadingRequests`
// go by them, so reads, writes and maintenance must keep different values.
constexpr int READ_PRIORITY = Tasking::PRIORITY_HIGH;
constexpr int WRITE_PRIORITY = Tasking::PRIORITY_BACKGROUND;
/// Erasing, measuring and releasing the storage.
constexpr int MAINTENANCE_PRIORITY = Tasking::PRIORITY_URGENT;

} // namespace

/// Something to do to whichever storage is current, so that it can be repeated on the next one.
struct DiskTileSourceImpl::Operation {
    int priority;
    std::function<void(DiskTileStorage&)> work;
    std::function<void()> done;
    /// Whom the result of a measurement is told.
    std::shared_ptr<Measurement> measurement;
};

// Shared by the task's work and its `done`. The worker writes `bytes`, which is read once the task
// has completed; the other fields belong to the main thread.
struct DiskTileSourceImpl::Measurement {
    unsigned long long bytes = 0;
    bool answered = false;
    std::vector<TileManager::SizeCallback> waiting;
};

// Takes its own share of the storage when it is made, so replacing the source's storage later does
// not change what this task works on.
class DiskTileSourceImpl::StorageTask final : public Tasking::Task {
public:
    StorageTask(DiskTileSourceImpl& source, Operation operation)
        : source_(&source)
        , storage_(source.storage_)
        , operation_(std::move(operation))
    {}

    [[nodiscard]] const Operation& operation() const { return operation_; }

    /// The task goes on without its source.
    void detach() { source_ = nullptr; }

    void runTask() override
    {
        operation_.work(*storage_);
        // Given up on the worker, so that a finished task waiting for its completion does not keep
        // the storage open.
        storage_.reset();
    }

    // The task leaves `tasks_` before `done` runs, so a callback that recreates the source does
    // not repeat finished work. Nothing touches the source after `done`, which may destroy it.
    void onTaskCompleted() override
    {
        const auto self = shared_from_this();
        if (source_)
            std::erase(source_->tasks_, self);
        if (operation_.done)
            operation_.done();
    }

private:
    DiskTileSourceImpl* source_;
    vboost::shared_ptr<DiskTileStorage> storage_;
    const Operation operation_;
};

DiskTileSourceImpl::DiskTileSourceImpl(int scale, const std::string& language)
    : DiskTileSourceImpl([scale, language] { return PlatformDiskTileStorage::create(scale, language); })
{}

DiskTileSourceImpl::DiskTileSourceImpl(StorageFactory createStorage)
    : createStorage_(std::move(createStorage))
    , storage_(createStorage_())
{}

DiskTileSourceImpl::~DiskTileSourceImpl()
{
    // The `done` of a read captures the source, so it must not run once the source is gone.
    for (const auto& task : std::exchange(tasks_, {})) {
        // The application waits for an erasure or a measurement, whatever becomes of the pipeline.
        if (task->operation().priority == MAINTENANCE_PRIORITY)
            task->detach();
        else
            Tasking::TaskManager::getInstance()->cancel(task);
    }
    scheduleFlushTaskAndResetStorage();
}

void DiskTileSourceImpl::addToLoadingQueue(const RequestPtr& request)
{
    loadingQueue_.add(request);
}

void DiskTileSourceImpl::cancelLoadingRequests(const Requests& requests)
{
    // Reaches only the loading queue; batches already scheduled are left alone.
    loadingQueue_.removeFromLoadingQueue(requests);
}

void DiskTileSourceImpl::cancelAllLoadingRequests()
{
    loadingQueue_.clear();
    for (const auto& task : tasks_) {
        if (task->operation().priority == READ_PRIORITY)
            Tasking::TaskManager::getInstance()->cancel(task);
    }
}

void DiskTileSourceImpl::flushLoadingQueue()
{
    if (loadingQueue_.empty())
        return;
    Requests queued = loadingQueue_.takeAll();
    sort(queued);
    // Batches are cut from the far end: only downloads go nearest first.
    while (!queued.empty()) {
        // Seven requests sorted 1 to 7 become the batches 5-6-7, 2-3-4 and 1, which run in that
        // order because equal priorities are served oldest first.
        const auto first = queued.end() - static_cast<ptrdiff_t>(std::min(BATCH_SIZE, queued.size()));
        const Requests batch(first, queued.end());
        queued.erase(first, queued.end());
        schedule({.priority = READ_PRIORITY,
                  .work = [batch](DiskTileStorage& storage) { storage.read(batch); },
                  .done = [this, batch] { ready(batch); }});
    }
}

void DiskTileSourceImpl::addToWritingQueue(const vboost::shared_ptr<CombinedDiskTileWriteRequest>& write)
{
    writingQueue_.add(write);
    if (writingQueue_.size() >= BATCH_SIZE)
        flushWritingQueue();
}

void DiskTileSourceImpl::flushWritingQueue()
{
    // The queue is emptied here on the main thread, as the capture is made, so the worker never
    // touches `writingQueue_`.
    schedule({.priority = WRITE_PRIORITY,
              .work = [writes = writingQueue_.takeAll()](DiskTileStorage& storage) { storage.write(writes); },
              .done = {}});
}

void DiskTileSourceImpl::erase(int mode, TileManager::ClearCallback done)
{
    // A size asked for from now on is that of the erased storage.
    measuring_.reset();
    // Erasures and measurements share one priority, so a measurement scheduled after this runs
    // after it.
    schedule({.priority = MAINTENANCE_PRIORITY,
              .work = [mode](DiskTileStorage& storage) { storage.erase(mode); },
              .done = std::move(done)});
}

void DiskTileSourceImpl::calcCacheSize(TileManager::SizeCallback done)
{
    // Callers may join even while the worker is measuring: two that ask before the completion
    // share one task and are told the same size.
    if (const auto running = measuring_.lock(); running && !running->answered) {
        running->waiting.push_back(std::move(done));
        return;
    }
    const auto measurement = std::make_shared<Measurement>();
    measurement->waiting.push_back(std::move(done));
    measuring_ = measurement;
    schedule({.priority = MAINTENANCE_PRIORITY,
              .work = [measurement](DiskTileStorage& storage) { measurement->bytes = storage.size(); },
              .done =
                  [measurement] {
                      // A caller that asks again from its callback gets a measurement of its own.
                      measurement->answered = true;
                      for (const auto& done : std::exchange(measurement->waiting, {}))
                          done(measurement->bytes);
                  },
              .measurement = measurement});
}

void DiskTileSourceImpl::recreate()
{
    // Made before anything is cancelled, so a factory that throws leaves the old storage and its
    // work as they were.
    auto replacement = createStorage_();
    std::vector<Operation> outstanding;
    for (const auto& task : std::exchange(tasks_, {})) {
        Tasking::TaskManager::getInstance()->cancel(task);
        // Copied, not moved: cancelling does not stop a running task, so the worker may still be
        // using the original. Such an operation is done again on the new storage.
        outstanding.push_back(task->operation());
    }
    // Must come before the assignment, since it moves the old storage out of `storage_`.
    scheduleFlushTaskAndResetStorage();
    storage_ = std::move(replacement);
    // So that the size told is the one after the erasures that were asked for. Measured after all of them, the sizes
    // asked for are one, which the first measurement tells everyone.
    const auto measurements = std::stable_partition(outstanding.begin(), outstanding.end(),
                                                    [](const Operation& operation) { return !operation.measurement; });
    // For example, measurement A, an erasure, measurement B and a read become erasure, read, A, B.
    // The callers waiting for B then move to A, and B is dropped.
    if (measurements != outstanding.end()) {
        const std::shared_ptr<Measurement> first = measurements->measurement;
        for (auto later = measurements + 1; later != outstanding.end(); ++later) {
            auto& waiting = later->measurement->waiting;
            std::move(waiting.begin(), waiting.end(), std::back_inserter(first->waiting));
            waiting.clear();
        }
        outstanding.erase(measurements + 1, outstanding.end());
        // A size asked for from now on joins this measurement, which is scheduled behind the
        // outstanding erasures.
        measuring_ = first;
    }
    for (Operation& operation : outstanding)
        schedule(std::move(operation));
}

void DiskTileSourceImpl::schedule(Operation operation)
{
    const auto task = vboost::make_shared<StorageTask>(*this, std::move(operation));
    tasks_.push_back(task);
    // The operation was moved into the task, so its priority is read from there.
    Tasking::TaskManager::getInstance()->schedule(task, task->operation().priority);
}

// Leaves `storage_` empty, so no operation may be scheduled until a new one is set. The share is
// dropped on the worker, after older maintenance tasks, so that closing the storage does not hold
// up the main thread.
void DiskTileSourceImpl::scheduleFlushTaskAndResetStorage()
{
    auto release = [storage = std::move(storage_)]() mutable { storage.reset(); };
    Tasking::TaskManager::getInstance()->schedule(Tasking::makeTask(std::move(release), [] {}), MAINTENANCE_PRIORITY);
}

} // namespace Orvik::Manager::Disk
