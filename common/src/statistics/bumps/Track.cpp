/*
 * Tests the three axes of a track in turn for an outlier, measured against the mean and deviation
 * of that same track.
 */
#include "common/src/statistics/bumps/Track.h"

#include <algorithm>
#include <cmath>

namespace Bumps {
namespace {

constexpr float BUMP_DEVIATIONS = 3;

bool hasBumpAlong(const Track& track, float Acceleration::*axis)
{
    const auto count = static_cast<float>(track.size());
    float sum = 0;
    for (const Acceleration& sample : track)
        sum += sample.*axis;
    const float mean = sum / count;

    float squares = 0;
    for (const Acceleration& sample : track)
        squares += (sample.*axis - mean) * (sample.*axis - mean);
    const float deviation = std::sqrt(squares / count);

    // A constant axis divides zero by zero, and the NaN compares false, so it shows no bump. Nor
    // can a track of 10 readings or fewer: one outlier among n lies at most (n-1)/sqrt(n)
    // deviations out, 2.85 for 10 and 3.02 for 11.
    return std::ranges::any_of(
        track, [&](const Acceleration& sample) { return std::abs(sample.*axis - mean) / deviation > BUMP_DEVIATIONS; });
}

} // namespace

bool TrackEvaluator::shouldBeUploaded(const Track& track)
{
    return !track.empty() && (hasBumpAlong(track, &Acceleration::x) || hasBumpAlong(track, &Acceleration::y) ||
                              hasBumpAlong(track, &Acceleration::z));
}

} // namespace Bumps
