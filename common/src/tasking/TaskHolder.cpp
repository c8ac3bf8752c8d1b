#include "common/src/tasking/TaskHolder.h"

#include "common/src/tasking/TaskManager.h"

#include <utility>

namespace Tasking {

// A holder may outlive the shared manager at shutdown. Its task went with the manager, so there is nothing to undo.

TaskHolder::~TaskHolder()
{
    if (cancelOnDestroy_)
        cancel();
    else if (TaskManager* manager = task_ ? TaskManager::existingInstance() : nullptr)
        manager->wait(task_, false);
}

void TaskHolder::submit(Task::SharedPtr task, int priority)
{
    task_ = std::move(task);
    TaskManager::getInstance()->schedule(task_, priority);
}

void TaskHolder::cancel()
{
    if (TaskManager* manager = task_ ? TaskManager::existingInstance() : nullptr)
        manager->cancel(task_);
    task_.reset();
}

void TaskHolder::wait()
{
    if (TaskManager* manager = task_ ? TaskManager::existingInstance() : nullptr)
        manager->wait(task_, true);
}

} // namespace Tasking
