#pragma once

#include "pal/core/Text.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Bench {

/// What a measurement counts: the time that passes, the CPU time of the calling thread alone, which leaves out what
/// other threads (a software rasteriser's, say) do for it meanwhile, or the CPU time of all the process's threads.
enum class Clock { WALL, THREAD_CPU, PROCESS_CPU };

inline double secondsNow(Clock clock)
{
    if (clock == Clock::WALL)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec now{};
    clock_gettime(clock == Clock::THREAD_CPU ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &now);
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

/// The best and the median of a series of times, in seconds.
struct Spread {
    double best;
    double median;
};

inline Spread spreadOf(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return {.best = seconds.front(), .median = seconds[seconds.size() / 2]};
}

/// The times of the engine and of its floor over the same rounds.
struct Turns {
    Spread engine;
    Spread floor;
    /// The engine's time over the floor's, round by round.
    std::vector<double> ratios;

    [[nodiscard]] double ratio() const { return engine.best / floor.best; }
    /// The median of the rounds' ratios: on a busy machine both turns of a round meet the same load, so this holds
    /// from run to run where the ratio of two best times, met at different moments, does not.
    [[nodiscard]] double pairedRatio() const { return spreadOf(ratios).median; }
    /// The greater of the two, so that a turn of luck on either side, or a load that weighs on both, flatters neither.
    [[nodiscard]] double worseRatio() const { return std::max(ratio(), pairedRatio()); }
};

/// As `turnsOf`, for turns that give the seconds that they took themselves.
template <class Engine, class Floor, class Tidy = NothingToTidy>
Turns turnsOfTimed(Engine&& engine, Floor&& floor, int rounds, Tidy&& tidy = {})
{
    std::vector<double> engineSeconds;
    std::vector<double> floorSeconds;
    std::vector<double> ratios;
    // Each goes first in every other round, so that neither always meets what the other left.
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn + round) % 2 == 0)
                floorSeconds.push_back(floor());
            else
                engineSeconds.push_back(engine());
            tidy();
        }
        ratios.push_back(engineSeconds.back() / floorSeconds.back());
    }
    return {.engine = spreadOf(std::move(engineSeconds)),
            .floor = spreadOf(std::move(floorSeconds)),
            .ratios = std::move(ratios)};
}

/// The two take turns, so both meet the same machine.
template <class Engine, class Floor, class Tidy = NothingToTidy>
Turns turnsOf(Engine&& engine, Floor&& floor, int rounds = 15, Tidy&& tidy = {}, Clock clock = Clock::WALL)
{
    return turnsOfTimed([&] { return secondsOf(engine, clock); }, [&] { return secondsOf(floor, clock); }, rounds,
                        tidy);
}

/// The engine's best time over the floor's best time.
template <class Engine, class Floor, class Tidy = NothingToTidy>
double ratioOf(Engine&& engine, Floor&& floor, int rounds = 15, Tidy&& tidy = {}, Clock clock = Clock::WALL)
{
    return turnsOf(engine, floor, rounds, tidy, clock).ratio();
}

/// Prints `NAME ratio R target T met` or `... MISSED`, the format that `scripts/bench-summary` reads. A lower ratio is
/// better everywhere, so the target is met when the measured ratio, not its rounded text, is at most the target.
/// `detail`, when there is one, follows on the same line.
inline void report(const char* name, double ratio, double target, const std::string& detail = {})
{
    const std::string line =
        Text::format("%s ratio %.3g target %.3g %s", name, ratio, target, ratio <= target ? "met" : "MISSED");
    std::puts((detail.empty() ? line : line + " " + detail).c_str());
    std::fflush(stdout);
}

} // namespace Bench
