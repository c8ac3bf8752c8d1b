#pragma once

#include "common/src/tasking/Task.h"

#include <type_traits>
#include <utility>

namespace Tasking {

/// A task made of two functions; see `makeTask`.
template <typename Work, typename Completion>
class FunctionTask final : public Task {
public:
    FunctionTask(Work work, Completion completion) : work_(std::move(work)), completion_(std::move(completion)) {}

    void runTask() override
    {
        if constexpr (HAS_RESULT)
            result_ = work_();
        else
            work_();
    }

    void onTaskCompleted() override
    {
        if constexpr (HAS_RESULT)
            completion_(std::move(result_));
        else
            completion_();
    }

private:
    using Result = std::invoke_result_t<Work&>;
    static constexpr bool HAS_RESULT = !std::is_void_v<Result>;

    Work work_;
    Completion completion_;
    std::conditional_t<HAS_RESULT, Result, bool> result_{};
};

/// `work` runs on the worker thread; `completion` then gets what it returned, if anything.
template <typename Work, typename Completion>
Task::SharedPtr makeTask(Work work, Completion completion)
{
    return vboost::make_shared<FunctionTask<Work, Completion>>(std::move(work), std::move(completion));
}

} // namespace Tasking
