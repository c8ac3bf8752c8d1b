#include "common/src/tasking/TaskManager.h"

#include "common/src/util/Logger.h"
#include "common/src/util/Singleton.h"
#include "pal/core/Event.h"
#include "pal/core/Immortal.h"
#include "pal/core/Platform.h"
#include "pal/core/Thread.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tasking {

namespace {

/// Waiting tasks in the order in which they are to run.
class TaskQueue {
public:
    [[nodiscard]] bool isEmpty() const { return tasks_.empty(); }
    [[nodiscard]] bool contains(const Task* task) const { return keys_.contains(task); }
    [[nodiscard]] int firstPriority() const { return tasks_.begin()->first.priority; }

    void push(Task::SharedPtr task, int priority)
    {
        const Key key{priority, nextSequence_++};
        if (keys_.emplace(task.get(), key).second)
            tasks_.emplace(key, std::move(task));
    }

    Task::SharedPtr pop()
    {
        Task::SharedPtr task = tasks_.begin()->second;
        erase(task.get());
        return task;
    }

    void erase(const Task* task)
    {
        if (const auto entry = keys_.extract(task))
            tasks_.erase(entry.mapped());
    }

private:
    struct Key {
        int priority;
        std::int64_t sequence;

        bool operator<(const Key& other) const
        {
            return priority != other.priority ? priority > other.priority : sequence < other.sequence;
        }
    };

    std::map<Key, Task::SharedPtr> tasks_;
    std::unordered_map<const Task*, Key> keys_;
    std::int64_t nextSequence_ = 0;
};

/// No task's code runs under the lock, its destructor included, and the worker never drops a last reference.
class TaskManagerImpl final : public TaskManager, public Util::Singleton<TaskManagerImpl> {
public:
    TaskManagerImpl();
    ~TaskManagerImpl() override;

    void schedule(Task::SharedPtr task, int priority) override;
    void cancel(Task::SharedPtr task) override;
    void wait(Task::SharedPtr task, bool runCompletion) override;
    void enableLowProirityMode() override;
    void disableLowPriorityMode() override;

    /// Lets the running task finish and ends the worker. No queued or later task runs after that.
    void endWorker();

private:
    struct Scheduling {
        int policy = KD_SCHED_OTHER_VRL;
        int priority = 0;
    };

    void run();
    [[nodiscard]] bool hasTaskToStart() const;
    void onTaskCompleted();

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable taskLeft_;
    TaskQueue queue_;
    Task::SharedPtr current_;
    bool currentCancelled_ = false;
    std::vector<const Task*> awaited_;
    std::deque<Task::SharedPtr> completed_;
    std::vector<Task::SharedPtr> released_; ///< Cancelled while they ran.
    bool stopping_ = false;
    bool lowPriorityMode_ = false;
    Scheduling normalScheduling_;
    Pal::EventSubscription completions_; ///< One event for each task that has run.
    const std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true); ///< Gone with the manager.
    KDThread* worker_ = nullptr;                                                   ///< Null once it has ended.
};

/// Every manager that is alive, so that the platform's shutdown can end the workers of those whose owners outlive the
/// engine, as an offline map manager that Java never closed does: their threads would keep the Java VM from exiting.
struct LiveManagers {
    /// Held while the shutdown ends workers, which no worker waits for: no task makes or destroys a manager.
    std::mutex mutex;
    std::vector<TaskManagerImpl*> managers;
};

/// Runs after the engine has stopped, and before the file systems that a running task may still use are unmounted.
void endOutlivingWorkers()
{
    LiveManagers& live = Pal::immortal<LiveManagers>();
    const std::lock_guard lock(live.mutex);
    for (TaskManagerImpl* manager : live.managers)
        manager->endWorker();
    if (!live.managers.empty())
        Logger::log(Logger::LEVEL_WARNING, "TaskManager::endOutlivingWorkers()[%zu owned by what is still open]",
                    live.managers.size());
}

[[maybe_unused]] const bool registered = kdAddPalCallbacksVRL(nullptr, endOutlivingWorkers, KD_HOOK_SERVICES_VRL);

TaskManagerImpl::TaskManagerImpl() : completions_(KD_EVENT_USER, this, [this](const KDEvent&) { onTaskCompleted(); })
{
    const auto runWrapper = [](void* manager) -> void* {
        static_cast<TaskManagerImpl*>(manager)->run();
        return nullptr;
    };
    worker_ = kdThreadCreate(nullptr, runWrapper, this);
    if (!worker_)
        throw std::runtime_error("TaskManager: cannot start the worker thread");
    kdThreadGetSchedParamVRL(worker_, &normalScheduling_.policy, &normalScheduling_.priority);
    LiveManagers& live = Pal::immortal<LiveManagers>();
    const std::lock_guard lock(live.mutex);
    live.managers.push_back(this);
}

TaskManagerImpl::~TaskManagerImpl()
{
    {
        LiveManagers& live = Pal::immortal<LiveManagers>();
        const std::lock_guard lock(live.mutex);
        std::erase(live.managers, this);
    }
    endWorker();

    // Dropped while the manager is still whole: a task's destructor may cancel another.
    const auto dropped =
        std::tuple(std::exchange(queue_, {}), std::exchange(completed_, {}), std::exchange(released_, {}));
}

void TaskManagerImpl::endWorker()
{
    KDThread* worker = nullptr;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        worker = std::exchange(worker_, nullptr);
    }
    workAvailable_.notify_one();
    taskLeft_.notify_all();
    if (worker)
        kdThreadJoin(worker, nullptr);
}

void TaskManagerImpl::schedule(Task::SharedPtr task, int priority)
{
    const std::lock_guard lock(mutex_);
    if (!task || stopping_)
        return;
    queue_.push(std::move(task), priority);
    workAvailable_.notify_one();
}

void TaskManagerImpl::cancel(Task::SharedPtr task)
{
    if (!task)
        return;
    const std::lock_guard lock(mutex_);
    if (task == current_)
        currentCancelled_ = true;
    queue_.erase(task.get());
    std::erase(completed_, task);
    taskLeft_.notify_all();
}

void TaskManagerImpl::wait(Task::SharedPtr task, bool runCompletion)
{
    if (!task)
        return;
    std::unique_lock lock(mutex_);
    awaited_.push_back(task.get());
    workAvailable_.notify_one();
    // Once the worker is told to end, a task still queued never runs.
    taskLeft_.wait(lock, [&] { return task != current_ && (stopping_ || !queue_.contains(task.get())); });
    awaited_.erase(std::find(awaited_.begin(), awaited_.end(), task.get()));
    const bool completionPending = std::erase(completed_, task) != 0;
    lock.unlock();

    if (completionPending && runCompletion)
        task->onTaskCompleted();
}

void TaskManagerImpl::enableLowProirityMode()
{
    // Linux refuses this request; holding tasks back in the queue is the mode's real effect.
    const Scheduling low{.policy = KD_SCHED_FIFO_VRL};
    const std::lock_guard lock(mutex_);
    if (!std::exchange(lowPriorityMode_, true) && !stopping_)
        kdThreadSetSchedParamVRL(worker_, low.policy, &low.priority);
}

void TaskManagerImpl::disableLowPriorityMode()
{
    const std::lock_guard lock(mutex_);
    if (!std::exchange(lowPriorityMode_, false) || stopping_)
        return;
    kdThreadSetSchedParamVRL(worker_, normalScheduling_.policy, &normalScheduling_.priority);
    workAvailable_.notify_one();
}

void TaskManagerImpl::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return stopping_ || hasTaskToStart(); });
        if (stopping_)
            return;
        current_ = queue_.pop();
        Task& task = *current_;

        lock.unlock();
        task.runTask();
        kdThreadYieldVRL();
        lock.lock();

        if (std::exchange(currentCancelled_, false))
            released_.push_back(std::move(current_));
        else
            completed_.push_back(std::move(current_));
        taskLeft_.notify_all();

        lock.unlock();
        completions_.post();
        lock.lock();
    }
}

bool TaskManagerImpl::hasTaskToStart() const
{
    if (queue_.isEmpty())
        return false;
    if (!lowPriorityMode_ || queue_.firstPriority() > PRIORITY_NORMAL)
        return true;

    // The waiter may be the only thread that could end the mode. The tasks ahead of its own run too, to keep the order.
    return std::any_of(awaited_.begin(), awaited_.end(), [this](const Task* task) { return queue_.contains(task); });
}

void TaskManagerImpl::onTaskCompleted()
{
    // One event delivers every completion that is pending, so that nothing comes between those of tasks that finished
    // together. A completion may destroy the manager; those after it then never run.
    const std::weak_ptr<const bool> alive = alive_;
    for (;;) {
        Task::SharedPtr task;
        {
            const std::lock_guard lock(mutex_);
            if (completed_.empty())
                break;
            task = std::move(completed_.front());
            completed_.pop_front();
        }
        task->onTaskCompleted();
        task.reset();
        if (alive.expired())
            return;
    }
    std::vector<Task::SharedPtr> released;
    const std::lock_guard lock(mutex_);
    released.swap(released_);
}

} // namespace

TaskManager* TaskManager::getInstance()
{
    return Util::Singleton<TaskManagerImpl>::getInstance();
}

TaskManager* TaskManager::existingInstance()
{
    return Util::Singleton<TaskManagerImpl>::existingInstance();
}

TaskManager::SharedPtr TaskManager::create()
{
    return vboost::make_shared<TaskManagerImpl>();
}

} // namespace Tasking
