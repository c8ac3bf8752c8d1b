#include "tests/soak/Growth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double HEAP_ALLOWANCE_KB = 128;

/// The live heap in kB after each of 25 rounds of a soak run on an idle machine, in which nothing leaked.
const std::vector<long> QUIET_RUN = {1909, 2186, 2554, 2167, 2575, 2161, 2173, 2102, 1886, 2360, 2174, 2079, 2195,
                                     1968, 2024, 1949, 2179, 2279, 1899, 2137, 2159, 2242, 1898, 2520, 2444};

std::vector<long> withLeak(std::vector<long> readings, long perRound)
{
    for (std::size_t round = 0; round < readings.size(); ++round)
        readings[round] += perRound * static_cast<long>(round);
    return readings;
}

std::vector<long> lastRaised(std::vector<long> readings, long by)
{
    readings.back() += by;
    return readings;
}

bool hasGrown(const std::vector<long>& readings, double allowance)
{
    return readings.size() >= Soak::Growth::ROUNDS_TO_JUDGE && Soak::Growth::of(readings).exceeds(allowance);
}

struct Case {
    std::string what;
    std::vector<long> readings;
    double allowance;
    bool grown;
};

TEST(SoakGrowth, NoiseInAnyOrderPassesAndALeakFails)
{
    const std::vector<Case> cases = {
        {"the quiet run", QUIET_RUN, HEAP_ALLOWANCE_KB, false},
        // Each of these lies higher in its last third than in its first, by more than the allowance.
        {"eight rounds of it", {2024, 1949, 2179, 2279, 1899, 2137, 2159, 2242}, HEAP_ALLOWANCE_KB, false},
        {"twelve of its readings in a random order",
         {1968, 1949, 2024, 1909, 2137, 2444, 2179, 2161, 2174, 2242, 2173, 2159},
         HEAP_ALLOWANCE_KB,
         false},
        {"the quiet run leaking 50 kB a round", withLeak(QUIET_RUN, 50), HEAP_ALLOWANCE_KB, true},
        {"one more reference a round", withLeak(std::vector<long>(9, 113), 1), 0, true},
        {"one more reference a round, too few rounds to judge", withLeak(std::vector<long>(8, 113), 1), 0, false},
        {"a reference made once, in the middle", {113, 113, 113, 113, 114, 114, 114, 114, 114}, 0, false},
        // In perfect order, so only the amount can pass them: 120 kB along the median slope.
        {"a creep of 5 kB a round over the run", withLeak(std::vector<long>(25, 2000), 5), HEAP_ALLOWANCE_KB, false},
        {"the same creep, its last reading 2 MB up", lastRaised(withLeak(std::vector<long>(25, 2000), 5), 2000),
         HEAP_ALLOWANCE_KB, false},
    };
    for (const Case& c : cases) {
        const Soak::Growth growth = Soak::Growth::of(c.readings);
        EXPECT_EQ(hasGrown(c.readings, c.allowance), c.grown)
            << c.what << ": score " << growth.score << ", growth " << growth.amount;
    }
}

} // namespace
