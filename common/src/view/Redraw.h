#pragma once

#include "common/src/util/ThreadCallback.h"
#include "common/src/util/Timer.h"
#include "pal/core/Clock.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Redraw {

/// A periodic tick that keeps the rhythm of its last tick across a stop and a start.
class RedrawTimer {
public:
    explicit RedrawTimer(std::function<void()> onTick);

    void start(Pal::Nanoseconds period);
    void cancel();
    [[nodiscard]] bool isStarted() const;

private:
    void onFirstTimerFired();
    void onSecondTimerFired();

    std::function<void()> onTick_;
    Util::Timer firstTimer_;
    Util::Timer secondTimer_;
    Pal::Nanoseconds period_{};
    Pal::Nanoseconds lastFireTime_{};
};

/// Ticks at 60 Hz while something asks for frames and the view is not paused, and not at all otherwise.
/// There is at most one, and it belongs to the thread that made it. Without one, the static functions do nothing.
class RedrawManager {
public:
    static constexpr Pal::Nanoseconds TICK_PERIOD{16'666'666};

    /// Starts paused.
    explicit RedrawManager(std::function<void()> onTick);
    ~RedrawManager();

    RedrawManager(const RedrawManager&) = delete;
    RedrawManager& operator=(const RedrawManager&) = delete;

    /// Asks for one more tick; any number of calls before that tick share it.
    static void notifyRedraw();
    [[nodiscard]] static bool hasRedrawRequests();

    /// Requests are still counted while paused.
    static void pause();
    static void resume();

private:
    friend class RedrawUse;
    friend class RedrawDelayed;

    void requestRefreshRate();
    void releaseRefreshRate();
    void setPaused(bool paused);
    void updateTimer();
    void onRedrawEventRecieved();

    void requestRedrawAtTime(Pal::Nanoseconds time);
    void cancelRedrawAtTime(Pal::Nanoseconds time);
    void armDelayedRedrawTimer();
    void onDelayedRedrawTimerFired();

    std::function<void()> onTick_;
    RedrawTimer timer_;
    Util::Timer delayedRedrawTimer_;
    Util::ThreadCallback threadCallback_;
    std::vector<Pal::Nanoseconds> delayedRedrawTimes_; ///< Ascending, on `Pal::monotonicNow`.
    int requestCount_ = 0;
    bool paused_ = true;
    bool notifyPending_ = false;
};

/// Keeps the frames coming for as long as it lives. May be made and destroyed on any thread.
class RedrawUse {
public:
    RedrawUse();
    ~RedrawUse();

    RedrawUse(const RedrawUse&) = delete;
    RedrawUse& operator=(const RedrawUse&) = delete;

private:
    /// Which manager counts this request, so that a later one is never asked to release it; 0 for none.
    std::uint64_t managerSerial_ = 0;
};

/// Asks for one frame at `delay + extra` from now; destroying it first withdraws the request. Main thread only.
class RedrawDelayed {
public:
    RedrawDelayed(Pal::Nanoseconds delay, Pal::Nanoseconds extra);
    ~RedrawDelayed();

    RedrawDelayed(const RedrawDelayed&) = delete;
    RedrawDelayed& operator=(const RedrawDelayed&) = delete;

private:
    Pal::Nanoseconds time_;
};

} // namespace Redraw
