/*
 * Checks which system versions and build names get crash handlers, and that an installed handler
 * hands a signal on to whatever handled it before. The signal cases are death tests, so each
 * lambda runs in a child process and its exit status carries the result.
 */
#include "pal/core/Crash.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

TEST(CrashHandlers, AreForOldSystemsAndUnreleasedBuilds)
{
    EXPECT_FALSE(Pal::wantsCrashHandlers(14, "debug"));
    EXPECT_FALSE(Pal::wantsCrashHandlers(13, "master:7671"));
    EXPECT_TRUE(Pal::wantsCrashHandlers(13, "master-debug:1"));
    EXPECT_TRUE(Pal::wantsCrashHandlers(13, "feature:2"));
}

TEST(CrashHandlersDeathTest, PassTheSignalAndItsInformationOnOnce)
{
    const auto crashUnderEarlierHandler = [] {
        struct sigaction earlier {};
        earlier.sa_flags = SA_SIGINFO;
        earlier.sa_sigaction = [](int, siginfo_t* information, void*) { _exit(information->si_signo); };
        sigaction(SIGPIPE, &earlier, nullptr);
        // As a start that another process's lock refused, and that is tried again, installs them.
        Pal::installCrashHandlers();
        // The second install must keep the test's handler as the earlier one; otherwise the exit
        // code would not be the signal's number.
        Pal::installCrashHandlers();
        raise(SIGPIPE);
    };
    EXPECT_EXIT(crashUnderEarlierHandler(), testing::ExitedWithCode(SIGPIPE), "");

    const auto crashTwice = [] {
        // The first raise is passed on to the ignoring disposition and returns; the second must
        // end the process.
        signal(SIGPIPE, SIG_IGN);
        Pal::installCrashHandlers();
        raise(SIGPIPE);
        fputs("survived", stderr);
        raise(SIGPIPE);
    };
    EXPECT_EXIT(crashTwice(), testing::KilledBySignal(SIGPIPE), "survived");
}

} // namespace
