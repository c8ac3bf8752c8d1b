#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace Soak {

/// Tells whether a gauge read after each round of the soak has grown. The heap varies by hundreds of kB from round to
/// round, so neither two rounds nor two thirds of the run can be compared: the readings must rise in order over the
/// whole run, more than noise that comes in any order can make them, and by more than the gauge's allowance. Pure
/// functions, for any thread.
///
/// The order is scored with the Mann-Kendall statistic: every later reading above an earlier one counts one, and every
/// one below counts minus one. Whatever the noise's size or shape, readings in a random order score above
/// `TREND_SCORE` standard deviations once in 10,000 runs. The growth is the median of the slopes between every two
/// readings (Theil and Sen), times the rounds, which a few wild readings cannot lift.
struct Growth {
    /// The score of readings in perfect order exceeds `TREND_SCORE` only from this many rounds on.
    static constexpr std::size_t ROUNDS_TO_JUDGE = 9;
    /// One-sided, for a chance of 1 in 10,000.
    static constexpr double TREND_SCORE = 3.72;

    /// Standard deviations above what readings in a random order score on average, which is 0.
    double score = 0;
    /// From the first reading to the last, along the median slope.
    double amount = 0;

    static Growth of(std::span<const long> readings)
    {
        const auto rounds = static_cast<double>(readings.size());
        double sum = 0;
        std::vector<double> slopes;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            for (std::size_t j = i + 1; j < readings.size(); ++j) {
                sum += (readings[j] > readings[i]) - (readings[j] < readings[i]);
                slopes.push_back(static_cast<double>(readings[j] - readings[i]) / static_cast<double>(j - i));
            }
        }
        if (slopes.empty())
            return {};
        // Ties are counted as though there were none, which only widens the spread and so errs towards passing.
        const double spread = std::sqrt(rounds * (rounds - 1) * (2 * rounds + 5) / 18);
        const auto middle = slopes.begin() + static_cast<std::ptrdiff_t>(slopes.size() / 2);
        std::nth_element(slopes.begin(), middle, slopes.end());
        return {.score = sum / spread, .amount = *middle * (rounds - 1)};
    }

    [[nodiscard]] bool exceeds(double allowance) const { return score > TREND_SCORE && amount > allowance; }
};

} // namespace Soak
