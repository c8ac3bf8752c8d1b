/*
 * Turns sums of squared samples into decibel levels. learnNoise() averages over all the blocks it
 * has been given, whereas updatePower() favours recent ones. In the general mode the power is
 * taken relative to the learnt noise, so noise learnt later affects only later updates.
 */
#include "dictova/vad/VoicePowerEstimator.h"

#include "pal/core/Log.h"

#include <cmath>

namespace Dictova {
namespace {

constexpr float GENERAL_ZERO_DB = 45;
constexpr float VOICE_RECOGNITION_ZERO_DB = 30;
constexpr float NEWEST_BLOCK_WEIGHT = 0.2F;

int64_t valueCount(const Sound::SoundDataBuffer& block)
{
    return int64_t{block.info.samples} * block.info.channels;
}

float decibels(float energy)
{
    return 10 * std::log10(energy);
}

} // namespace

float VoicePowerEstimator::getEnergy(const Sound::SoundDataBuffer& block)
{
    const int sampleSize = block.info.bytesPerSample;
    if (sampleSize != 1 && sampleSize != 2) {
        kdLogFormatMessage("getEnergy: unknown sample size %d", sampleSize);
        return 0;
    }
    float energy = 0;
    const size_t count = block.data.size() / static_cast<size_t>(sampleSize);
    for (size_t i = 0; i < count; ++i) {
        // One-byte samples are signed, so 0xFF counts as -1.
        const float value = sampleSize == 2 ? Sound::sample16(block.data, i) : static_cast<int8_t>(block.data[i]);
        energy += value * value;
    }
    return energy;
}

void VoicePowerEstimator::learnNoise(const Sound::SoundDataBuffer& block)
{
    noiseEnergy_ += getEnergy(block);
    noiseSamples_ += valueCount(block);
    // Silence, or no samples at all, gives 0 and avoids the logarithm of zero. A mean energy of
    // 1000000 is 60 dB, which gives a level of 15.
    noiseLevel_ = noiseEnergy_ == 0 ? 0 : decibels(noiseEnergy_ / static_cast<float>(noiseSamples_)) - GENERAL_ZERO_DB;
}

void VoicePowerEstimator::updatePower(const Sound::SoundDataBuffer& block)
{
    // An empty block would divide by zero; the last power stands instead.
    if (valueCount(block) <= 0)
        return;
    // With a smoothed energy of 100 and a block mean of 200, the result is 0.2 * 200 + 0.8 * 100 =
    // 120.
    smoothedEnergy_ = NEWEST_BLOCK_WEIGHT * getEnergy(block) / static_cast<float>(valueCount(block)) +
                      (1 - NEWEST_BLOCK_WEIGHT) * smoothedEnergy_;
    if (smoothedEnergy_ == 0)
        power_ = 0;
    else if (mode == Sound::Recorder::MODE_GENERAL)
        power_ = decibels(smoothedEnergy_) - GENERAL_ZERO_DB - noiseLevel_;
    else
        power_ = decibels(smoothedEnergy_) - VOICE_RECOGNITION_ZERO_DB;
}

} // namespace Dictova
