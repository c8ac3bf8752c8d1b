#pragma once

#include <string_view>

/// Reports a failed assertion to Java and aborts.
[[noreturn]] void kdHandleAssertion(const char* expression, const char* file, int line);
[[noreturn]] void palAbort();

namespace Pal {

/// Only old systems get crash handlers, and there only debug builds and builds of other branches.
bool wantsCrashHandlers(int systemLevel, std::string_view build);

/// Tells Java of the first fatal signal of each kind, then passes it to the handler that was installed before.
void installCrashHandlers();

} // namespace Pal
