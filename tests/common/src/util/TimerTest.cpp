/*
 * Checks when timers fire if they are restarted, cancelled or destroyed, also from inside their
 * own callbacks. The clock is stopped and moves only when a test advances it, so no test waits in
 * real time.
 */
#include "common/src/util/Timer.h"

#include "tests/support/HostTest.h"

#include <memory>

namespace {

using namespace std::chrono_literals;
using Util::Timer;

struct Timers : Testing::HostTest {
    Timers() { stopClock(); }

    int firings = 0;
};

TEST_F(Timers, RestartingReplacesThePendingFiring)
{
    Timer timer([&] { ++firings; });
    timer.start(Timer::ONESHOT, 1s);
    timer.start(Timer::ONESHOT, 5s);
    // This is past the first start's one second but short of the second's five.
    advance(4s);
    EXPECT_EQ(firings, 0);
    EXPECT_TRUE(timer.isStarted());
    advance(1min);
    EXPECT_EQ(firings, 1);
    EXPECT_FALSE(timer.isStarted());
}

TEST_F(Timers, AOneShotCallbackMayStartTheTimerAgain)
{
    Timer timer([&] {
        // A one-shot timer already counts as stopped when its callback runs, so the start below is
        // not undone afterwards.
        EXPECT_FALSE(timer.isStarted());
        if (++firings < 3)
            timer.start(Timer::ONESHOT, 1s);
    });
    timer.start(Timer::ONESHOT, 1s);
    advance(1min);
    EXPECT_EQ(firings, 3);
}

TEST_F(Timers, APeriodicTimerFiresUntilItsCallbackDestroysIt)
{
    std::unique_ptr<Timer> timer = std::make_unique<Timer>([&] {
        if (firings == 3)
            timer.reset();
        // The fourth call has just destroyed its timer and still uses its capture, so the running
        // callback must outlive the timer.
        ++firings;
    });
    timer->start(Timer::PERIODIC, 1s);
    advance(2500ms);
    EXPECT_EQ(firings, 2);
    advance(1min);
    EXPECT_EQ(firings, 4);
}

TEST_F(Timers, CancellingStopsAFiringThatIsDueAtTheSameMoment)
{
    Timer second([&] { ++firings; });
    Timer first([&] { second.cancel(); });
    first.start(Timer::ONESHOT, 1s);
    second.start(Timer::ONESHOT, 1s);
    // Both are due together; the one started first runs first and must still be able to stop the
    // other.
    advance(1min);
    EXPECT_EQ(firings, 0);
}

} // namespace
