#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The inside of the detector. Levels are decibels above one quantisation step, in units of 1/128 dB.

namespace Vad {

/// From about 70 Hz up to 250, 500, 1000, 2000, 3000 and 4000 Hz.
constexpr size_t BANDS = 6;
constexpr size_t GAUSSIANS = 2;
constexpr size_t LOWEST_KEPT = 16;
constexpr size_t FRAME_LENGTHS = 3;
constexpr size_t SAMPLES_PER_10_MS = 80; ///< At 8 kHz, the rate at which frames are judged.
constexpr size_t MAX_FRAME_SAMPLES = FRAME_LENGTHS * SAMPLES_PER_10_MS;

consteval int16_t dB(double decibels)
{
    return static_cast<int16_t>(decibels * 128);
}

template <class T>
using PerBand = std::array<T, BANDS>;
using Mixture = std::array<int16_t, GAUSSIANS>;
using Lowest = std::array<int16_t, LOWEST_KEPT>;
using PerFrameLength = std::array<int16_t, FRAME_LENGTHS>;

struct Features {
    PerBand<int16_t> levels;
    int64_t power; ///< The bands' mean squared samples, added up.
};

} // namespace Vad

struct VadInst {
    int32_t vad;
    std::array<int32_t, 4> downsampling_filter_states;
    Vad::PerBand<Vad::Mixture> noise_means;
    Vad::PerBand<Vad::Mixture> speech_means;
    Vad::PerBand<Vad::Mixture> noise_stds;
    Vad::PerBand<Vad::Mixture> speech_stds;
    int32_t frame_counter;
    int16_t over_hang;
    int16_t num_of_speech;
    Vad::PerBand<Vad::Lowest> index_vector;     ///< The ages, in tens of milliseconds, of...
    Vad::PerBand<Vad::Lowest> low_value_vector; ///< ...the lowest recent levels, ascending.
    Vad::PerBand<int16_t> mean_value;           ///< The noise level that the lowest levels suggest.
    std::array<int16_t, Vad::BANDS - 1> upper_state;
    std::array<int16_t, Vad::BANDS - 1> lower_state;
    std::array<int16_t, 4> hp_filter_state;
    Vad::PerFrameLength over_hang_max_1;
    Vad::PerFrameLength over_hang_max_2;
    Vad::PerFrameLength individual;
    Vad::PerFrameLength total;
    int16_t init_flag;
    int16_t force_noise;
};

static_assert(sizeof(VadInst) == 576);

namespace Vad {

/// Halves the sample rate into the front of `out`, which may be the memory of `in`.
std::span<const int16_t> WebRtcVad_Downsampling(std::span<const int16_t> in, std::span<int16_t> out,
                                                std::span<int32_t, 2> state);

/// The band levels of one frame at 8 kHz.
Features WebRtcVad_get_features(VadInst& instance, std::span<const int16_t> frame);

void resetModels(VadInst& instance);

/// Judges a frame and learns from it: 0 for noise, 1 for speech, 2 or more for hangover.
/// `lengthIndex` is 0, 1 or 2 for 10, 20 or 30 ms.
int WebRtcVad_GmmProbability(VadInst& instance, const Features& features, size_t lengthIndex);

} // namespace Vad
