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
/// Once cancelAll() or the destructor has returned, no task touches a file any more and no completion runs; so the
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
        using Result = std::invoke_result_t<Work&, const Cancelled&>;
        auto guardedWork = [batch = batch_, work = std::move(work)]() mutable {
            const std::lock_guard lock(batch->running);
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

    /// Waits for the running task, if any, to notice.
    void cancelAll();

    /// Whether every task has completed. Inside a completion, that task counts as completed.
    [[nodiscard]] bool isIdle() const { return batch_->pending == 0; }

private:
    struct Batch {
        std::mutex running;
        Cancelled cancelled = false;
        int pending = 0;
    };

    Worker worker_;
    vboost::shared_ptr<Batch> batch_ = vboost::make_shared<Batch>();
};

} // namespace CacheDownload
