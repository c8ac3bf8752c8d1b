#include "common/src/view/Redraw.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Redraw {

namespace {

constexpr Pal::Nanoseconds SHORTEST_FIRST_DELAY = std::chrono::milliseconds(1);

// Written on the manager's thread under the mutex; only other threads need it to read.
std::mutex instanceMutex;
RedrawManager* instance = nullptr;
std::uint64_t instanceSerial = 0;

} // namespace

RedrawTimer::RedrawTimer(std::function<void()> onTick)
    : onTick_(std::move(onTick))
    , firstTimer_([this] { onFirstTimerFired(); })
    , secondTimer_([this] { onSecondTimerFired(); })
{}

void RedrawTimer::start(Pal::Nanoseconds period)
{
    cancel();
    period_ = period;
    // The upper bound is for a wall clock that has stepped back.
    const Pal::Nanoseconds delay = std::min(period - (Pal::now() - lastFireTime_), period);
    firstTimer_.start(Util::Timer::ONESHOT, std::max(delay, SHORTEST_FIRST_DELAY));
}

void RedrawTimer::cancel()
{
    firstTimer_.cancel();
    secondTimer_.cancel();
}

bool RedrawTimer::isStarted() const
{
    return firstTimer_.isStarted() || secondTimer_.isStarted();
}

void RedrawTimer::onFirstTimerFired()
{
    secondTimer_.start(Util::Timer::PERIODIC, period_);
    onSecondTimerFired();
}

void RedrawTimer::onSecondTimerFired()
{
    lastFireTime_ = Pal::now();
    onTick_();
}

RedrawManager::RedrawManager(std::function<void()> onTick)
    : onTick_(std::move(onTick))
    , timer_([this] { onRedrawEventRecieved(); })
    , delayedRedrawTimer_([this] { onDelayedRedrawTimerFired(); })
{
    const std::lock_guard lock(instanceMutex);
    instance = this;
    ++instanceSerial;
}

RedrawManager::~RedrawManager()
{
    const std::lock_guard lock(instanceMutex);
    if (instance == this)
        instance = nullptr;
}

void RedrawManager::notifyRedraw()
{
    if (instance && !std::exchange(instance->notifyPending_, true))
        instance->requestRefreshRate();
}

bool RedrawManager::hasRedrawRequests()
{
    return instance && instance->requestCount_ > 0;
}

void RedrawManager::pause()
{
    if (instance)
        instance->setPaused(true);
}

void RedrawManager::resume()
{
    if (instance)
        instance->setPaused(false);
}

void RedrawManager::requestRefreshRate()
{
    ++requestCount_;
    updateTimer();
}

void RedrawManager::releaseRefreshRate()
{
    --requestCount_;
    updateTimer();
}

void RedrawManager::setPaused(bool paused)
{
    paused_ = paused;
    updateTimer();
}

void RedrawManager::updateTimer()
{
    if (paused_ || requestCount_ < 1)
        timer_.cancel();
    else if (!timer_.isStarted())
        timer_.start(TICK_PERIOD);
}

void RedrawManager::onRedrawEventRecieved()
{
    if (std::exchange(notifyPending_, false))
        releaseRefreshRate();
    onTick_();
}

void RedrawManager::requestRedrawAtTime(Pal::Nanoseconds time)
{
    auto& times = delayedRedrawTimes_;
    const auto added = times.insert(std::lower_bound(times.begin(), times.end(), time), time);
    if (added == times.begin())
        armDelayedRedrawTimer();
}

void RedrawManager::cancelRedrawAtTime(Pal::Nanoseconds time)
{
    auto& times = delayedRedrawTimes_;
    const auto found = std::lower_bound(times.begin(), times.end(), time);
    if (found == times.end() || *found != time)
        return;
    const auto next = times.erase(found);
    if (next == times.begin())
        armDelayedRedrawTimer();
}

void RedrawManager::armDelayedRedrawTimer()
{
    if (delayedRedrawTimes_.empty())
        delayedRedrawTimer_.cancel();
    else
        delayedRedrawTimer_.start(Util::Timer::ONESHOT, delayedRedrawTimes_.front() - Pal::monotonicNow());
}

void RedrawManager::onDelayedRedrawTimerFired()
{
    auto& times = delayedRedrawTimes_;
    times.erase(times.begin(), std::upper_bound(times.begin(), times.end(), Pal::monotonicNow()));
    armDelayedRedrawTimer();
    notifyRedraw();
}

RedrawUse::RedrawUse()
{
    const std::lock_guard lock(instanceMutex);
    if (!instance)
        return;
    managerSerial_ = instanceSerial;
    instance->threadCallback_.asyncPerformIfDifferentThread([manager = instance] { manager->requestRefreshRate(); });
}

RedrawUse::~RedrawUse()
{
    const std::lock_guard lock(instanceMutex);
    if (!instance || managerSerial_ != instanceSerial)
        return;
    instance->threadCallback_.asyncPerformIfDifferentThread([manager = instance] { manager->releaseRefreshRate(); });
}

RedrawDelayed::RedrawDelayed(Pal::Nanoseconds delay, Pal::Nanoseconds extra)
    : time_(Pal::monotonicNow() + delay + extra)
{
    if (instance)
        instance->requestRedrawAtTime(time_);
}

RedrawDelayed::~RedrawDelayed()
{
    if (instance)
        instance->cancelRedrawAtTime(time_);
}

} // namespace Redraw
