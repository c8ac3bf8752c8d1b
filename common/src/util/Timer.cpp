#include "common/src/util/Timer.h"

#include "pal/core/Timer.h"

#include <utility>

namespace Util {

static_assert(int{Timer::ONESHOT} == KD_TIMER_ONESHOT && int{Timer::PERIODIC} == KD_TIMER_PERIODIC_AVERAGE);

Timer::Timer(std::function<void()> callback)
    : firings_(KD_EVENT_TIMER, this, [this, callback = std::move(callback)](const KDEvent&) {
        if (type_ == ONESHOT)
            cancel();
        callback();
    })
{}

Timer::~Timer()
{
    cancel();
}

void Timer::start(TimerType type, std::chrono::nanoseconds interval)
{
    cancel();
    type_ = type;
    handle_ = kdSetTimer(interval.count(), type, this);
}

void Timer::cancel()
{
    if (!handle_)
        return;
    kdCancelTimer(std::exchange(handle_, nullptr));
    firings_.purge();
}

} // namespace Util
