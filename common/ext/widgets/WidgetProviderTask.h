#pragma once

#include "common/ext/widgets/WidgetHandler.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskHolder.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Widget {

class WidgetProvider;

/// One request in the queue of a `WidgetProvider`, which is its only lasting owner. Whatever a task has under way is
/// cancelled when it is destroyed. Once started, it must report exactly once.
class WidgetProviderTask : public vboost::enable_shared_from_this<WidgetProviderTask> {
public:
    explicit WidgetProviderTask(vboost::weak_ptr<WidgetProvider> provider) : provider_(std::move(provider)) {}
    virtual ~WidgetProviderTask() = default;

    virtual void start() = 0;

protected:
    /// `work` runs on the worker and may outlive the task, so it must own what it uses; `completion` gets its result.
    template <class Work, class Completion>
    void runOnWorker(Work work, Completion completion)
    {
        worker_.submit(Tasking::makeTask(std::move(work), std::move(completion)));
    }

    /// Answers the request and lets the provider go on. The task may be gone when these return.
    void report(const std::function<void(WidgetHandler&)>& deliver, std::optional<uint32_t> retryTimeoutSeconds = {});
    void reportError() { report(&WidgetHandler::onError); }

private:
    vboost::weak_ptr<WidgetProvider> provider_;
    Tasking::TaskHolder worker_{true};
};

} // namespace Widget
