/*
 * Checks the order in which the platform calls back into the program: start and stop hooks, jobs,
 * and pause and resume listeners. Callbacks append letters to one shared string, which is then
 * compared as a whole, so a missing, repeated or misplaced call shows. The string settings are
 * checked by value.
 */
#include "pal/core/Platform.h"

#include "pal/core/Job.h"
#include "pal/core/PauseResumeHandler.h"
#include "tests/support/HostTest.h"

namespace {

using Testing::Host;

// Nothing clears this between tests, so each test that compares it needs to start with it empty.
std::string calls;

// The letter is a template argument, so each instance is a plain function that needs no captured
// state.
template <char Name>
void note()
{
    calls += Name;
}

template <char Name>
int noteJob(int id)
{
    calls += Name + std::to_string(id);
    return id + 100;
}

TEST(Platform, HooksStartFromTheHighestLevelAndStopInReverseOnce)
{
    kdAddPalCallbacksVRL(note<'A'>, note<'a'>, 0);
    // An exception from one stop hook must not keep the later ones from running.
    kdAddPalCallbacksVRL(
        nullptr, [] { throw std::runtime_error("fault"); }, 1);
    kdAddPalCallbacksVRL(note<'B'>, note<'b'>, 4);
    kdAddPalCallbacksVRL(note<'C'>, note<'c'>, 4);
    // This hook adds another while starting is under way. Its start part is not called, yet its
    // stop part runs in its place by level, between a and c.
    kdAddPalCallbacksVRL([] { kdAddPalCallbacksVRL(note<'L'>, note<'l'>, 2); }, nullptr, 3);
    Host host;
    EXPECT_EQ(calls, "BCA");
    host.stop();
    palShutdown();
    EXPECT_EQ(calls, "BCAalcb");
}

TEST(Platform, StringsComeFromJavaUnlessSetAndOverlongOnesAreEmpty)
{
    const Host host;
    EXPECT_STREQ(kdGetStringVRL(KD_STRING_MODEL_VRL), "Desk One");
    // An overlong text is refused and leaves the string empty rather than cut short.
    EXPECT_EQ(kdSetStringVRL(KD_STRING_PLATFORM_VRL, std::string(128, 'x').c_str()), KD_ENOSPC);
    EXPECT_STREQ(kdGetStringVRL(KD_STRING_PLATFORM_VRL), "");
    EXPECT_STREQ(kdGetStringVRL(9), "");
}

TEST(Jobs, StoppingAllStopsThoseThatRun)
{
    for (const int id : {2, 1, 0})
        kdInstallJobVRL(id, noteJob<'S'>, noteJob<'s'>);
    EXPECT_EQ(kdStartJobVRL(2), 102);
    kdStartJobVRL(1);
    kdStartJobVRL(0);
    // Installing job 1 again while it runs makes it count as not started, so no s1 follows.
    kdInstallJobVRL(1, noteJob<'S'>, noteJob<'s'>);
    kdStopAllJobsVRL();
    kdStopAllJobsVRL();
    EXPECT_EQ(calls, "S2S1S0s0s2");
}

TEST(PauseResume, ListenersHearEachEventBeforeJavasCallReturns)
{
    struct Listener : Lifecycle::PauseResumeListener {
        bool onPaused() override { return (calls += 'p').empty(); }
        // Writes '?' if the paused state has not changed before the listeners are told.
        bool onResumed() override { return (calls += Lifecycle::isAppPaused() ? '?' : 'r').empty(); }
        bool onViewPaused() override { return (calls += 'v').empty(); }
        bool onViewResumed() override { return (calls += 'w').empty(); }
        Lifecycle::PauseResumeSubscription subscription{this};
    };
    Host host;
    EXPECT_TRUE(Lifecycle::isAppPaused());
    {
        const Listener listener;
        for (const int type : {46, 118, 117, 45})
            host.postEvent({type});
    }
    EXPECT_TRUE(Lifecycle::isAppPaused());
    // The listener has gone out of scope and taken its subscription with it, so this adds no
    // letter.
    host.resume();
    EXPECT_EQ(calls, "rwvp");
}

TEST(PauseResume, AnEventReachesEachListenerRegisteredWhenItCameThatIsStillAlive)
{
    struct Listener : Lifecycle::PauseResumeListener {
        explicit Listener(char name) : name(name) {}

        bool onResumed() override
        {
            calls += name;
            // The reaction is taken out before it runs, so the second event does not repeat it.
            if (reaction)
                std::exchange(reaction, nullptr)();
            return true;
        }

        char name;
        std::function<void()> reaction;
    };
    Host host;
    Lifecycle::PauseResumeHandler& hub = *Lifecycle::PauseResumeHandler::getInstance();
    auto a = vboost::make_shared<Listener>('a'), b = vboost::make_shared<Listener>('b');
    auto c = vboost::make_shared<Listener>('c'), d = vboost::make_shared<Listener>('d');
    for (const auto& listener : {a, b, c})
        hub.addListener(listener);
    // During the first event b is removed but still hears it, c has died and is skipped, and d
    // comes too late: "ab". The second event reaches a and d.
    a->reaction = [&] {
        hub.removeListener(b.get());
        hub.addListener(d);
        c.reset();
    };
    host.postEvent({46});
    host.postEvent({46});
    EXPECT_EQ(calls, "ab"
                     "ad");
}

} // namespace
