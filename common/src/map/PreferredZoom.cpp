/*
 * Samples the chosen zoom about once a second into a window of 60 and keeps the mean, so a brief
 * visit to another zoom barely moves it.
 */
#include "common/src/map/PreferredZoom.h"

#include <numeric>

namespace Maps {

namespace {

constexpr int SAMPLE_PERIOD_MS = 1000;
constexpr size_t WINDOW_SAMPLES = 60;

} // namespace

void PreferredZoom::reset(float zoom)
{
    chosen_ = mean_ = zoom;
    samples_.assign(1, zoom);
    sinceSampleMs_ = 0;
}

void PreferredZoom::update(int ms)
{
    // Subtracting, rather than adding `ms` first, keeps a huge `ms` from overflowing.
    if (ms <= SAMPLE_PERIOD_MS - sinceSampleMs_) {
        sinceSampleMs_ += ms;
        return;
    }
    sinceSampleMs_ = 0;
    if (!chosen_)
        return;
    samples_.push_back(*chosen_);
    if (samples_.size() > WINDOW_SAMPLES)
        samples_.pop_front();
    mean_ = std::accumulate(samples_.begin(), samples_.end(), 0.0F) / static_cast<float>(samples_.size());
}

} // namespace Maps
