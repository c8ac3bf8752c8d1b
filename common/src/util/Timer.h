#pragma once

#include "pal/core/Event.h"

#include <chrono>
#include <functional>

struct KDTimer;

namespace Util {

/// Calls back from the event pump of the thread that constructed it, and is used on that thread only. No call follows
/// `cancel` or destruction. The callback may restart, cancel or destroy the timer.
class Timer {
public:
    enum TimerType { ONESHOT = 61, PERIODIC = 62 };

    explicit Timer(std::function<void()> callback);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    /// Replaces a pending firing.
    void start(TimerType type, std::chrono::nanoseconds interval);
    void cancel();

    /// False inside the callback of a one-shot timer.
    [[nodiscard]] bool isStarted() const { return handle_ != nullptr; }

private:
    TimerType type_ = ONESHOT;
    KDTimer* handle_ = nullptr;
    Pal::EventSubscription firings_;
};

} // namespace Util
