/*
 * Checks when the redraw manager calls its tick function: once for a notification, steadily while
 * a use exists, and at a set time for delayed redraws. Requests go through static functions or
 * small objects whose lifetime is the request. The clock is stopped, and the tests count the ticks
 * in the time they advance.
 */
#include "common/src/view/Redraw.h"

#include "pal/core/Thread.h"
#include "tests/support/HostTest.h"

#include <optional>
#include <utility>

namespace {

using namespace Redraw;
using namespace std::chrono_literals;

void runOnAnotherThread(std::function<void()> work)
{
    // The thread function is a plain function pointer, so the work travels through its argument.
    // Joining keeps that argument alive long enough.
    const auto run = [](void* function) -> void* {
        (*static_cast<std::function<void()>*>(function))();
        return nullptr;
    };
    kdThreadJoin(kdThreadCreate(nullptr, run, &work), nullptr);
}

class Redrawing : public Testing::HostTest {
protected:
    Redrawing()
    {
        stopClock();
        startManager();
    }

    void startManager()
    {
        // Replacing the manager destroys the old one before the new one is made, so the two never
        // overlap.
        manager.emplace([this] { ++ticks; });
        RedrawManager::resume();
    }

    int ticksIn(Pal::Nanoseconds duration)
    {
        advance(duration);
        // Resets the count, so each call reports only its own span.
        return std::exchange(ticks, 0);
    }

    std::optional<RedrawManager> manager;
    int ticks = 0;
};

TEST_F(Redrawing, NotificationsBeforeATickShareIt)
{
    for (int i = 0; i < 3; ++i)
        RedrawManager::notifyRedraw();
    EXPECT_EQ(ticksIn(1s), 1);
    EXPECT_FALSE(RedrawManager::hasRedrawRequests());
}

TEST_F(Redrawing, AUseBringsSixtyTicksASecondExceptWhilePaused)
{
    std::optional<RedrawUse> use(std::in_place);
    EXPECT_NEAR(ticksIn(1s), 60, 2);
    RedrawManager::pause();
    EXPECT_EQ(ticksIn(1s), 0);
    RedrawManager::resume();
    EXPECT_NEAR(ticksIn(1s), 60, 2);
    use.reset();
    EXPECT_EQ(ticksIn(1s), 0);
}

TEST_F(Redrawing, ARestartKeepsTheRhythmOfTheLastTick)
{
    RedrawManager::notifyRedraw();
    EXPECT_EQ(ticksIn(5ms), 1);
    RedrawManager::notifyRedraw();
    // A tick takes about 16.7 ms. Only 16 ms have passed since the last one, and the next 3 ms
    // cross the boundary.
    EXPECT_EQ(ticksIn(11ms), 0);
    EXPECT_EQ(ticksIn(3ms), 1);
}

TEST_F(Redrawing, AUseMayComeAndGoOnAnotherThread)
{
    std::optional<RedrawUse> use;
    runOnAnotherThread([&] { use.emplace(); });
    // The request may take effect only once the loop has run, so the test waits for it.
    EXPECT_TRUE(runUntil(RedrawManager::hasRedrawRequests));
    runOnAnotherThread([&] { use.reset(); });
    EXPECT_TRUE(runUntil([] { return !RedrawManager::hasRedrawRequests(); }));
}

TEST_F(Redrawing, AUseThatOutlivesItsManagerTakesNothingFromTheNext)
{
    std::optional<RedrawUse> use(std::in_place);
    startManager();
    // Ending a use of the old manager must not lower the new one's count, or the notification
    // below could be lost.
    use.reset();
    RedrawManager::notifyRedraw();
    EXPECT_EQ(ticksIn(1s), 1);
}

TEST_F(Redrawing, DelayedRedrawsComeOnceAtTheirTimeUnlessWithdrawn)
{
    // The first time is the delay, and the second is how much later the redraw may come.
    std::optional<RedrawDelayed> earliest(std::in_place, 1s, 0s);
    std::optional<RedrawDelayed> twin(std::in_place, 2s, 0s);
    const RedrawDelayed kept(1s, 1s);
    const RedrawDelayed late(4s, 0s);
    const RedrawDelayed lateTwin(4s, 0s);
    // Withdrawing these must leave the third, which may also wait until 2 s, in place.
    earliest.reset();
    twin.reset();

    EXPECT_EQ(ticksIn(1900ms), 0);
    // The remaining redraw uses its whole allowance and comes at 1 s + 1 s.
    EXPECT_EQ(ticksIn(1s), 1);
    // The two redraws due at 4 s share one tick.
    EXPECT_EQ(ticksIn(10s), 1);
}

} // namespace
