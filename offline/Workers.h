#pragma once

#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace CacheDownload {

using Worker = Tasking::TaskManager::SharedPtr;

/// The threads on which offline maps do their file work, each started when it is first asked for.
class WorkerFactory {
public:
    explicit WorkerFactory(std::size_t extractorCount) : extractorWorkers_(extractorCount) {}

    /// The one that the fewest jobs hold.
    Worker getExtractorWorker();
    Worker getDownloadWorker();

private:
    std::vector<Worker> extractorWorkers_;
    Worker downloadWorker_;
};

/// Becomes true when running work is no longer wanted. Long work looks at it between blocks and between files.
using Cancelled = std::atomic<bool>;

/// One owner's tasks on a worker, which run in the order given. Used on the thread that gets the completions.
///
/// Once cancelAll() or the destructor has returned, no task changes a file any more and no completion runs; so the
/// owner's directory can be handed to another job at once, and completions may capture `this`.
class WorkQueue {
public:
    explicit WorkQueue(Worker worker) : worker_(std::move(worker)) {}
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;
    ~WorkQueue() { cancelAll(); }

    /// `work(cancelled)` runs on the worker; `completion` gets its result, and may destroy the queue.
    template <class Work, class Completion>
    void run(Work work, Completion completion)
    {
        schedule<true>(std::move(work), std::move(completion));
    }

    /// As run(), for work that changes no file and owns whatever it reads, such as the reading of an archive's table.
    /// A cancel does not wait for it, so a slow medium cannot hold the caller's thread; it is told to stop, and what
    /// it gives is dropped. Later tasks of the worker still run after it.
    template <class Work, class Completion>
    void runReadOnly(Work work, Completion completion)
    {
        schedule<false>(std::move(work), std::move(completion));
    }

    /// Waits for the running task, if any, to notice, unless it is read-only.
    void cancelAll();

    /// Whether every task has completed. Inside a completion, that task counts as completed.
    [[nodiscard]] bool isIdle() const { return batch_->pending == 0; }

private:
    struct Batch {
        std::mutex running;
        Cancelled cancelled = false;
        int pending = 0;
    };

    template <bool WAITED_FOR, class Work, class Completion>
    void schedule(Work work, Completion completion)
    {
        using Result = std::invoke_result_t<Work&, const Cancelled&>;
        auto guardedWork = [batch = batch_, work = std::move(work)]() mutable {
            std::unique_lock<std::mutex> lock;
            if constexpr (WAITED_FOR)
                lock = std::unique_lock(batch->running);
            return batch->cancelled ? Result() : work(batch->cancelled);
        };
        auto guardedCompletion = [batch = batch_, completion = std::move(completion)](Result result) {
            if (batch->cancelled)
                return;
            --batch->pending;
            completion(std::move(result));
        };
        ++batch_->pending;
        worker_->schedule(Tasking::makeTask(std::move(guardedWork), std::move(guardedCompletion)),
                          Tasking::PRIORITY_NORMAL);
    }

    Worker worker_;
    vboost::shared_ptr<Batch> batch_ = vboost::make_shared<Batch>();
};

} // namespace CacheDownload
