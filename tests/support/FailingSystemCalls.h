#pragma once

#include <utility>
#include <vector>

namespace Testing {

/// System calls by number, each with the error that the kernel is to answer it with: a stand-in for a kernel or a
/// medium that lacks what they do.
using FailingSystemCalls = std::vector<std::pair<long, int>>;

/// From now on the kernel answers those calls of the calling thread, and of the threads that it starts, with their
/// errors. Nothing takes it back: run it on a thread of its own, which the filter ends with. False where the kernel
/// refuses the filter.
[[nodiscard]] bool failOnThisThread(const FailingSystemCalls& failing);

/// The same for every thread of the process, for the rest of its life; each test runs in a process of its own.
[[nodiscard]] bool failInThisProcess(const FailingSystemCalls& failing);

} // namespace Testing
