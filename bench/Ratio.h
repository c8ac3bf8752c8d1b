#pragma once

#include "pal/core/Text.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace Bench {

/// What a measurement counts: the time that passes, or the CPU time of the calling thread alone, which leaves out what
/// other threads (a software rasteriser's, say) do for it meanwhile.
enum class Clock { WALL, THREAD_CPU };

inline double secondsNow(Clock clock)
{
    if (clock == Clock::WALL)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work>
double secondsOf(Work&& work, Clock clock = Clock::WALL)
{
    const double start = secondsNow(clock);
    work();
    benchmark::ClobberMemory();
    return secondsNow(clock) - start;
}

/// Put away what a turn left behind, untimed.
struct NothingToTidy {
    void operator()() const {}
};

/// The engine's best time over the floor's best time. The two take turns, so both meet the same machine.
template <class Engine, class Floor, class Tidy = NothingToTidy>
double ratioOf(Engine&& engine, Floor&& floor, int rounds = 15, Tidy&& tidy = {}, Clock clock = Clock::WALL)
{
    double bestEngine = std::numeric_limits<double>::infinity();
    double bestFloor = bestEngine;
    for (int round = 0; round < rounds; ++round) {
        bestFloor = std::min(bestFloor, secondsOf(floor, clock));
        tidy();
        bestEngine = std::min(bestEngine, secondsOf(engine, clock));
        tidy();
    }
    return bestEngine / bestFloor;
}

inline void report(const char* name, double ratio, double target)
{
    std::puts(Text::format("%s ratio %.3g target %.3g", name, ratio, target).c_str());
    std::fflush(stdout);
}

} // namespace Bench
