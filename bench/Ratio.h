#pragma once

#include "pal/core/Text.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

/// A ratio as every line prints it: three significant digits, the last even when it is a zero (1.40).
inline std::string ratioText(double ratio)
{
    constexpr double NO_MORE_DECIMALS = 1000;
    if (!std::isfinite(ratio) || ratio >= NO_MORE_DECIMALS)
        return Text::format("%.0f", ratio);
    std::string text = Text::format("%#.3g", ratio);
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

/// `NAME ratio R target T met`, or `... MISSED`: the line of a measurement that has a target, the format that
/// `scripts/bench-summary` reads. The verdict is that of the ratio as printed, so that a line never reads
/// "ratio 1.15 target 1.15 MISSED".
inline std::string lineOf(const std::string& name, double ratio, double target)
{
    const std::string printed = ratioText(ratio);
    const bool met = Text::parseDouble(printed).value_or(ratio) <= target;
    return Text::format("%s ratio %s target %g %s", name.c_str(), printed.c_str(), target, met ? "met" : "MISSED");
}

/// `NAME ratio R (comparison, no target)`: the engine against a peer that does less or is faster than the engine is
/// meant to be, which shows how far apart they are. It has no verdict, and the summary leaves it out.
inline std::string comparisonLineOf(const std::string& name, double ratio)
{
    return Text::format("%s ratio %s (comparison, no target)", name.c_str(), ratioText(ratio).c_str());
}

/// The lines of `detail` (split at its line breaks), each indented under the line that they explain.
inline std::string detailLinesOf(const std::string& detail)
{
    std::string lines;
    for (size_t first = 0; first < detail.size();) {
        const size_t end = std::min(detail.find('\n', first), detail.size());
        lines += "    " + detail.substr(first, end - first) + "\n";
        first = end + 1;
    }
    return lines;
}

inline void print(const std::string& line, const std::string& detail)
{
    std::fputs((line + "\n" + detailLinesOf(detail)).c_str(), stdout);
    std::fflush(stdout);
}

/// Prints the line of a measurement against its target (`lineOf`), and under it the lines of `detail`, if any.
inline void report(const std::string& name, double ratio, double target, const std::string& detail = {})
{
    print(lineOf(name, ratio, target), detail);
}

/// Prints the line of a comparison (`comparisonLineOf`), and under it the lines of `detail`, if any.
inline void compare(const std::string& name, double ratio, const std::string& detail = {})
{
    print(comparisonLineOf(name, ratio), detail);
}

} // namespace Bench
