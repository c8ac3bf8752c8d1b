#pragma once

#include "common/src/tasking/Task.h"

namespace Tasking {

/// One worker thread and its queue: highest priority first, oldest first among equals. Completions run on the thread
/// that created the manager, all that are pending at once, in the order in which their tasks finished. That thread must
/// also destroy the manager, which lets the running task finish and drops the rest.
/// The operations are callable from any thread, and ignore an empty pointer.
class TaskManager {
public:
    using SharedPtr = vboost::shared_ptr<TaskManager>;

    /// The shared manager. The first call must come from the main thread.
    static TaskManager* getInstance();

    /// The shared manager while there is one, else null.
    static TaskManager* existingInstance();

    /// A manager with a worker of its own.
    static SharedPtr create();

    virtual ~TaskManager() = default;

    virtual void schedule(Task::SharedPtr task, int priority) = 0;

    /// The task's completion will not run. A running task is not interrupted, and not waited for.
    virtual void cancel(Task::SharedPtr task) = 0;

    /// Blocks until the task is neither queued nor running, then runs or discards its pending completion here.
    virtual void wait(Task::SharedPtr task, bool runCompletion) = 0;

    /// While the mode is on, tasks of `PRIORITY_NORMAL` and below start only if someone waits for them.
    virtual void enableLowProirityMode() = 0;
    virtual void disableLowPriorityMode() = 0;
};

} // namespace Tasking
