#include "pal/core/Crash.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Log.h"

#include <signal.h>

#include <cstdlib>
#include <utility>

namespace {

constexpr int LAST_LEVEL_WITH_CRASH_HANDLERS = 13;
constexpr int FATAL_SIGNALS[] = {SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSTKFLT, SIGPIPE};

struct sigaction savedActions[32];

void android_sigaction(int signal, siginfo_t* information, void* context)
{
    Pal::callCore("onNativeCrashed", "()V");

    // With no earlier handler the fault recurs on return, and then meets the default action.
    const struct sigaction& saved = savedActions[signal];
    if (saved.sa_handler == SIG_DFL || saved.sa_handler == SIG_IGN)
        return;
    if (saved.sa_flags & SA_SIGINFO)
        saved.sa_sigaction(signal, information, context);
    else
        saved.sa_handler(signal);
}

} // namespace

void kdHandleAssertion(const char* expression, const char* file, int line)
{
    kdLogFormatMessage("Assert: \"%s\" File: \"%s\" Line: %d", expression, file, line);
    Pal::callCore("onNativeAssertionFailed", "(Ljava/lang/String;Ljava/lang/String;I)V", expression, file, line);
    palAbort();
}

void palAbort()
{
    std::abort();
}

namespace Pal {

bool wantsCrashHandlers(int systemLevel, std::string_view build)
{
    return systemLevel <= LAST_LEVEL_WITH_CRASH_HANDLERS &&
           (build.find("debug") != std::string_view::npos || !build.starts_with("master"));
}

void installCrashHandlers()
{
    // A second installation would keep this handler as the earlier one, and a fault would then call it without end.
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    struct sigaction action {};
    action.sa_sigaction = android_sigaction;
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_SIGINFO);
    sigemptyset(&action.sa_mask);
    for (const int signal : FATAL_SIGNALS)
        sigaction(signal, &action, &savedActions[signal]);
}

} // namespace Pal
