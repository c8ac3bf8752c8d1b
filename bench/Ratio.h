#pragma once

#include "pal/core/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace Bench {

template <class Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The engine's best time over the floor's best time. The two take turns, so both meet the same machine.
template <class Engine, class Floor>
double ratioOf(Engine&& engine, Floor&& floor, int rounds = 15)
{
    double bestEngine = std::numeric_limits<double>::infinity();
    double bestFloor = bestEngine;
    for (int round = 0; round < rounds; ++round) {
        bestFloor = std::min(bestFloor, secondsOf(floor));
        bestEngine = std::min(bestEngine, secondsOf(engine));
    }
    return bestEngine / bestFloor;
}

inline void report(const char* name, double ratio, double target)
{
    std::puts(Text::format("%s ratio %.3g target %g", name, ratio, target).c_str());
}

} // namespace Bench
