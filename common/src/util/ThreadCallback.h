#pragma once

#include "pal/core/Event.h"

#include <functional>

namespace Util {

/// Moves calls onto the thread that constructed it, which must also destroy it. Posted calls run in order from that
/// thread's event pump. Those still queued at destruction never run, and what they captured is released; so an owner
/// that holds its `ThreadCallback` as a member may capture `this`.
class ThreadCallback {
public:
    using Call = std::function<void()>;

    ThreadCallback();

    /// From any thread. On the bound thread the call runs at once, ahead of those that are queued.
    void asyncPerformIfDifferentThread(Call call);

    /// From any thread. The call is always queued.
    void post(Call call);

    [[nodiscard]] bool isOnBoundThread() const { return calls_.isOnCallingThread(); }

private:
    Pal::EventSubscription calls_;
};

} // namespace Util
