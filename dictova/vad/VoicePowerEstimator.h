#pragma once

#include "dictova/sound/Recorder.h"

namespace Dictova {

/// The loudness of the background and of the voice, in decibels on the scale that applications show.
class VoicePowerEstimator {
public:
    /// The sum of the squared samples; 0, and a log line, unless they are of one or two bytes.
    [[nodiscard]] static float getEnergy(const Sound::SoundDataBuffer& block);

    void learnNoise(const Sound::SoundDataBuffer& block);
    void updatePower(const Sound::SoundDataBuffer& block);

    [[nodiscard]] float getNoiseLevel() const { return noiseLevel_; }

    /// Smoothed over a few blocks. In the general mode it counts from the noise level.
    [[nodiscard]] float getPower() const { return power_; }

    Sound::Recorder::Mode mode = Sound::Recorder::MODE_GENERAL;

private:
    int64_t noiseSamples_ = 0;
    float noiseEnergy_ = 0;
    float noiseLevel_ = 0;
    float smoothedEnergy_ = 0;
    float power_ = 0;
};

} // namespace Dictova
