#pragma once

#include "common/src/tasking/Task.h"

namespace Tasking {

/// An owner's handle on its one task on the shared manager. No completion runs once the holder is gone: its destructor
/// either cancels the task, or blocks until it has run.
class TaskHolder {
public:
    explicit TaskHolder(bool cancelOnDestroy) : cancelOnDestroy_(cancelOnDestroy) {}
    TaskHolder(const TaskHolder&) = delete;
    TaskHolder& operator=(const TaskHolder&) = delete;
    ~TaskHolder();

    /// A task held before is let go, neither cancelled nor waited for.
    void submit(Task::SharedPtr task, int priority = PRIORITY_NORMAL);
    void cancel();

    /// Blocks until the task has run, and runs its completion.
    void wait();

    /// Lets the task go; its completion calls this.
    void onFinished() { task_.reset(); }

    [[nodiscard]] bool isEmpty() const { return !task_; }
    [[nodiscard]] const Task::SharedPtr& task() const { return task_; }

private:
    bool cancelOnDestroy_;
    Task::SharedPtr task_;
};

} // namespace Tasking
