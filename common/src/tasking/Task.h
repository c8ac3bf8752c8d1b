#pragma once

#include "pal/vboost/vboost.h"

namespace Tasking {

/// Larger runs first.
enum Priority : int {
    PRIORITY_BACKGROUND = -200,
    PRIORITY_NORMAL = 0,
    PRIORITY_HIGH = 100,
    PRIORITY_URGENT = 200,
};

/// Work for a `TaskManager`, always owned by a shared pointer. What `runTask` writes is safe to read from
/// `onTaskCompleted` on. A task must not be scheduled again before it has completed or was cancelled.
class Task : public vboost::enable_shared_from_this<Task> {
public:
    using SharedPtr = vboost::shared_ptr<Task>;

    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    /// On the worker thread. Must not throw.
    virtual void runTask() = 0;

    /// On the thread that created the manager, or on one that waits for the task.
    virtual void onTaskCompleted() = 0;
};

} // namespace Tasking
