#include "dictova/vad/VadInstance.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace Vad {
namespace {

constexpr int COEFFICIENT_BITS = 14;

consteval int32_t coefficient(double value)
{
    return static_cast<int32_t>(value * (1 << COEFFICIENT_BITS));
}

// A fifth-order Butterworth half-band filter is the mean of two first-order all-passes, one on the even and one on the
// odd samples; their difference is the matching high-pass. The coefficients are tan²(18°) and tan²(36°).
constexpr int32_t NEWER_SAMPLE_ALLPASS = coefficient(0.105573);
constexpr int32_t OLDER_SAMPLE_ALLPASS = coefficient(0.527864);

// A second-order Butterworth high-pass at 70 Hz for a rate of 500 Hz.
constexpr int32_t RUMBLE_GAIN = coefficient(0.52997);
constexpr int32_t RUMBLE_FEEDBACK_1 = coefficient(0.82524);
constexpr int32_t RUMBLE_FEEDBACK_2 = coefficient(-0.29464);

int32_t rescale(int32_t product)
{
    return (product + (1 << (COEFFICIENT_BITS - 1))) >> COEFFICIENT_BITS;
}

int32_t WebRtcVad_Allpass(int32_t sample, int32_t factor, int32_t& state)
{
    const int32_t out = rescale(factor * sample) + state;
    state = sample - rescale(factor * out);
    return out;
}

struct Halves {
    std::span<int16_t> low;
    std::span<int16_t> high; ///< Its spectrum is mirrored by the decimation.
};

/// Replaces `band` by its two halves, each at half the rate.
Halves WebRtcVad_SplitFilter(VadInst& instance, size_t stage, std::span<int16_t> band)
{
    const size_t half = band.size() / 2;
    std::array<int16_t, MAX_FRAME_SAMPLES / 2> high;
    int32_t newerState = instance.upper_state[stage];
    int32_t olderState = instance.lower_state[stage];
    for (size_t i = 0; i < half; ++i) {
        const int32_t older = WebRtcVad_Allpass(band[2 * i], OLDER_SAMPLE_ALLPASS, olderState);
        const int32_t newer = WebRtcVad_Allpass(band[2 * i + 1], NEWER_SAMPLE_ALLPASS, newerState);
        band[i] = Pal::saturate<int16_t>((newer + older) / 2);
        high[i] = Pal::saturate<int16_t>((newer - older) / 2);
    }
    instance.upper_state[stage] = Pal::saturate<int16_t>(newerState);
    instance.lower_state[stage] = Pal::saturate<int16_t>(olderState);
    std::copy_n(high.begin(), half, band.subspan(half).begin());
    return {band.first(half), band.subspan(half)};
}

void WebRtcVad_HpOutput(std::span<int16_t> band, std::array<int16_t, 4>& state)
{
    auto& [in1, in2, out1, out2] = state;
    for (int16_t& sample : band) {
        const int16_t out = Pal::saturate<int16_t>(
            rescale(RUMBLE_GAIN * (sample - 2 * in1 + in2) + RUMBLE_FEEDBACK_1 * out1 + RUMBLE_FEEDBACK_2 * out2));
        state = {sample, in1, out, out1};
        sample = out;
    }
}

/// The mean of the squared samples. The sum has 64 bits, so it needs no scaling.
uint32_t WebRtcSpl_Energy(std::span<const int16_t> band)
{
    uint64_t sum = 0;
    for (const int32_t sample : band)
        sum += static_cast<uint32_t>(sample * sample);
    return static_cast<uint32_t>(sum / band.size());
}

/// The binary logarithm is taken as linear between powers of two, which is at most 0.26 dB off.
int16_t WebRtcVad_LogOfEnergy(uint32_t energy)
{
    constexpr int FRACTION_BITS = 8;
    if (energy == 0)
        return 0;
    const int octave = std::numeric_limits<uint32_t>::digits - 1 - std::countl_zero(energy);
    const auto mantissa = static_cast<int32_t>((uint64_t{energy} << FRACTION_BITS) >> octave);
    const int32_t log2 = ((octave - 1) * (1 << FRACTION_BITS)) + mantissa;
    return static_cast<int16_t>((log2 * dB(3.0103)) >> FRACTION_BITS);
}

} // namespace

std::span<const int16_t> WebRtcVad_Downsampling(std::span<const int16_t> in, std::span<int16_t> out,
                                                std::span<int32_t, 2> state)
{
    const size_t half = in.size() / 2;
    int32_t newerState = state[0];
    int32_t olderState = state[1];
    for (size_t i = 0; i < half; ++i) {
        const int32_t older = WebRtcVad_Allpass(in[2 * i], OLDER_SAMPLE_ALLPASS, olderState);
        const int32_t newer = WebRtcVad_Allpass(in[2 * i + 1], NEWER_SAMPLE_ALLPASS, newerState);
        out[i] = Pal::saturate<int16_t>((newer + older) / 2);
    }
    state[0] = newerState;
    state[1] = olderState;
    return out.first(half);
}

Features WebRtcVad_get_features(VadInst& instance, std::span<const int16_t> frame)
{
    std::array<int16_t, MAX_FRAME_SAMPLES> scratch;
    std::copy(frame.begin(), frame.end(), scratch.begin());

    const Halves at2000 = WebRtcVad_SplitFilter(instance, 0, std::span(scratch).first(frame.size()));
    const Halves at3000 = WebRtcVad_SplitFilter(instance, 1, at2000.high);
    const Halves at1000 = WebRtcVad_SplitFilter(instance, 2, at2000.low);
    const Halves at500 = WebRtcVad_SplitFilter(instance, 3, at1000.low);
    const Halves at250 = WebRtcVad_SplitFilter(instance, 4, at500.low);
    WebRtcVad_HpOutput(at250.low, instance.hp_filter_state);

    const PerBand<std::span<const int16_t>> bands{at250.low,   at250.high,  at500.high,
                                                  at1000.high, at3000.high, at3000.low};
    Features features{};
    for (size_t band = 0; band < BANDS; ++band) {
        const uint32_t energy = WebRtcSpl_Energy(bands[band]);
        features.levels[band] = WebRtcVad_LogOfEnergy(energy);
        features.power += energy;
    }
    return features;
}

} // namespace Vad
