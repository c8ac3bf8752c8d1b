#include "dictova/vad/VadInstance.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Vad {
namespace {

struct BandTraits {
    int weight;          ///< Its share of the total test. Voice is loudest against noise from 250 to 2000 Hz.
    int16_t minNoiseStd; ///< How much the level of steady noise varies by chance, with this few samples in 10 ms.
    int16_t aboveFloor;  ///< How far the mean of such noise lies above its lowest levels.
};

constexpr PerBand<BandTraits> TRAITS{{
    {3, dB(3.5), dB(7)},
    {5, dB(3), dB(6)},
    {5, dB(2.25), dB(4)},
    {5, dB(1.75), dB(3)},
    {4, dB(1.75), dB(3)},
    {2, dB(1.75), dB(3)},
}};

/// Quieter frames are noise without a test, and teach the models nothing.
constexpr int64_t MIN_POWER = 10;

constexpr int16_t MIN_NOISE_MEAN = dB(14);
constexpr int16_t MAX_NOISE_MEAN = dB(80);
constexpr int16_t MAX_NOISE_STD_EXCESS = dB(1);
constexpr int16_t NOISE_SPREAD = dB(1); ///< Each noise Gaussian rests this far from the mean noise level.

/// The speech Gaussians stand for soft and for loud sounds. Each stays this far above the noise.
constexpr Mixture MIN_SPEECH_LEAD{dB(10), dB(22)};
constexpr Mixture MAX_SPEECH_LEAD{dB(18), dB(50)};
constexpr int16_t MIN_SPEECH_STD = dB(6);
constexpr int16_t MAX_SPEECH_STD = dB(12);

// A value that follows another closes one part in this many of the gap with each frame.
constexpr int NOISE_INERTIA = 24;
constexpr int SPEECH_INERTIA = 48;
constexpr int FLOOR_FALL_INERTIA = 3;
constexpr int FLOOR_RISE_INERTIA = 64;
constexpr int DRIFT_INERTIA = 12;

/// Speech pauses within this time, in tens of milliseconds, so its lowest levels are those of the noise.
constexpr int FLOOR_MEMORY = 150;
/// The floor is read at this rank, so that a few odd frames do not set it.
constexpr size_t FLOOR_RANK = 3;
constexpr int16_t NO_LEVEL = std::numeric_limits<int16_t>::max();

constexpr int NAT = 16;
/// No single band can carry or veto the total test.
constexpr int MIN_BAND_RATIO = -1 * NAT;
constexpr int MAX_BAND_RATIO = 8 * NAT;

constexpr int16_t SUSTAINED_SPEECH_FRAMES = 6;

void follow(int16_t& value, int target, int inertia)
{
    value = static_cast<int16_t>(value + (target - value) / inertia);
}

void limit(int16_t& value, int low, int high)
{
    value = static_cast<int16_t>(std::clamp<int>(value, low, high));
}

/// The logarithm of the density, less a constant that cancels in every ratio.
int WebRtcVad_GaussianProbability(int level, int mean, int deviation)
{
    // ln(x) is 2(x - 1)/(x + 1) to within 0.15 over the deviations in use, with x counted in fives of dB.
    const int logDeviation = 2 * NAT * (deviation - dB(5)) / (deviation + dB(5));
    const int distance = NAT * (level - mean) / deviation;
    return -distance * distance / (2 * NAT) - logDeviation;
}

struct Fit {
    size_t gaussian;
    int logDensity;
};

/// A mixture is taken to be as likely as its likelier part.
Fit bestFit(int level, const Mixture& means, const Mixture& deviations)
{
    const int first = WebRtcVad_GaussianProbability(level, means[0], deviations[0]);
    const int second = WebRtcVad_GaussianProbability(level, means[1], deviations[1]);
    return first >= second ? Fit{0, first} : Fit{1, second};
}

int likelihoodRatio(const VadInst& instance, size_t band, int16_t level)
{
    // Far below the noise the wider speech model would win again.
    level = std::max(level, instance.noise_means[band][0]);
    return bestFit(level, instance.speech_means[band], instance.speech_stds[band]).logDensity -
           bestFit(level, instance.noise_means[band], instance.noise_stds[band]).logDensity;
}

bool soundsLikeSpeech(const VadInst& instance, const Features& features, size_t lengthIndex)
{
    int total = 0;
    for (size_t band = 0; band < BANDS; ++band) {
        const int ratio = likelihoodRatio(instance, band, features.levels[band]);
        if (ratio > instance.individual[lengthIndex])
            return true;
        total += TRAITS[band].weight * std::clamp(ratio, MIN_BAND_RATIO, MAX_BAND_RATIO);
    }
    return total > instance.total[lengthIndex];
}

/// Enters `level` into the band's lowest recent levels and returns the floor that they give.
int16_t WebRtcVad_FindMinimum(Lowest& levels, Lowest& ages, int16_t level, size_t elapsed)
{
    size_t kept = 0;
    for (size_t i = 0; i < LOWEST_KEPT && levels[i] != NO_LEVEL; ++i) {
        const int age = ages[i] + static_cast<int>(elapsed);
        if (age <= FLOOR_MEMORY) {
            levels[kept] = levels[i];
            ages[kept++] = static_cast<int16_t>(age);
        }
    }
    std::fill(levels.begin() + kept, levels.end(), NO_LEVEL);

    if (level <= levels.back()) {
        size_t place = std::min(kept, LOWEST_KEPT - 1);
        kept = place + 1;
        for (; place > 0 && levels[place - 1] >= level; --place) {
            levels[place] = levels[place - 1];
            ages[place] = ages[place - 1];
        }
        levels[place] = level;
        ages[place] = 0;
    }
    return levels[std::min(FLOOR_RANK, (kept - 1) * (FLOOR_RANK + 1) / LOWEST_KEPT)];
}

/// Speech cannot fool the floor, so it is what brings the noise model back when the noise itself has changed.
void trackFloor(VadInst& instance, size_t band, int16_t level, size_t lengthIndex)
{
    const bool first = instance.low_value_vector[band][0] == NO_LEVEL;
    const int floor =
        WebRtcVad_FindMinimum(instance.low_value_vector[band], instance.index_vector[band], level, lengthIndex + 1);
    const int noise = std::clamp<int>(floor + TRAITS[band].aboveFloor, MIN_NOISE_MEAN, MAX_NOISE_MEAN);

    int16_t& estimate = instance.mean_value[band];
    const bool settling = instance.frame_counter < static_cast<int>(LOWEST_KEPT);
    follow(estimate, noise, first ? 1 : (noise < estimate || settling) ? FLOOR_FALL_INERTIA : FLOOR_RISE_INERTIA);
}

void anchorModels(VadInst& instance, size_t band, int inertia)
{
    Mixture& noise = instance.noise_means[band];
    follow(noise[0], instance.mean_value[band] - NOISE_SPREAD, inertia);
    follow(noise[1], instance.mean_value[band] + NOISE_SPREAD, inertia);

    const int noiseLevel = (noise[0] + noise[1]) / 2;
    for (size_t i = 0; i < GAUSSIANS; ++i) {
        limit(instance.speech_means[band][i], noiseLevel + MIN_SPEECH_LEAD[i], noiseLevel + MAX_SPEECH_LEAD[i]);
        limit(instance.speech_stds[band][i], MIN_SPEECH_STD, MAX_SPEECH_STD);
        limit(instance.noise_stds[band][i], TRAITS[band].minNoiseStd, TRAITS[band].minNoiseStd + MAX_NOISE_STD_EXCESS);
    }
}

void learn(Mixture& means, Mixture& deviations, int level, int inertia)
{
    const size_t i = bestFit(level, means, deviations).gaussian;
    // The standard deviation of a Gaussian is 5/4 of its mean absolute deviation.
    follow(deviations[i], std::abs(level - means[i]) * 5 / 4, inertia);
    follow(means[i], level, inertia);
}

bool classifyAndLearn(VadInst& instance, const Features& features, size_t lengthIndex)
{
    // The first frames know nothing of the room but the floor, so the models go there at once.
    const int anchorInertia = std::min(instance.frame_counter + 1, DRIFT_INERTIA);
    for (size_t band = 0; band < BANDS; ++band)
        anchorModels(instance, band, anchorInertia);

    const bool speech = soundsLikeSpeech(instance, features, lengthIndex) && instance.force_noise == 0;
    for (size_t band = 0; band < BANDS; ++band) {
        // Right after speech a frame may well be its soft tail, and learning that would deafen the detector.
        if (speech)
            learn(instance.speech_means[band], instance.speech_stds[band], features.levels[band], SPEECH_INERTIA);
        else if (instance.over_hang <= 0 || instance.force_noise != 0)
            learn(instance.noise_means[band], instance.noise_stds[band], features.levels[band], NOISE_INERTIA);
    }
    if (instance.frame_counter < std::numeric_limits<int32_t>::max())
        ++instance.frame_counter;
    return speech;
}

int applyHangover(VadInst& instance, bool speech, size_t lengthIndex)
{
    if (!speech) {
        instance.num_of_speech = 0;
        return instance.over_hang > 0 ? 2 + instance.over_hang-- : 0;
    }
    const bool sustained = instance.num_of_speech == SUSTAINED_SPEECH_FRAMES;
    if (!sustained)
        ++instance.num_of_speech;
    instance.over_hang = (sustained ? instance.over_hang_max_2 : instance.over_hang_max_1)[lengthIndex];
    return 1;
}

} // namespace

void resetModels(VadInst& instance)
{
    for (size_t band = 0; band < BANDS; ++band) {
        instance.low_value_vector[band].fill(NO_LEVEL);
        instance.mean_value[band] = MIN_NOISE_MEAN;
        anchorModels(instance, band, 1);
    }
}

int WebRtcVad_GmmProbability(VadInst& instance, const Features& features, size_t lengthIndex)
{
    // Silence counts for the floor: otherwise the first sound after it would be taken for the noise.
    for (size_t band = 0; band < BANDS; ++band)
        trackFloor(instance, band, features.levels[band], lengthIndex);

    const bool speech = features.power > MIN_POWER && classifyAndLearn(instance, features, lengthIndex);
    return applyHangover(instance, speech, lengthIndex);
}

} // namespace Vad
