#pragma once

#include "dictova/vad/VadCore.h"
#include "dictova/vad/VoiceActivityDetector.h"
#include "dictova/vad/VoicePowerEstimator.h"

#include <memory>

namespace Dictova {

/// The frame detector of VadCore.h. Unless thresholds are configured, loud leading noise makes it stricter.
/// At a rate or frame length that the core refuses, every frame counts as speech.
class VoiceActivityDetectorWebRTC final : public FrameVAD {
public:
    void setParameter(const std::string& key, const std::string& value) override;
    void setSoundDataInfo(const Sound::SoundDataInfo& info) override { info_ = info; }
    void setSessionMode(Sound::Recorder::Mode mode) override { sessionMode_ = mode; }

    void start() override;
    void stop() { handle_.reset(); }
    void cancel() override { stop(); }

    [[nodiscard]] int getLeadingNoiseMS() const override { return LEADING_NOISE_MS; }
    void processNoise(const Sound::SoundDataBuffer& block) override;

    [[nodiscard]] size_t getFrameSizeInBytes() const override;
    bool processFrame(std::span<const uint8_t> frame) override;

private:
    static constexpr int LEADING_NOISE_MS = 200;

    int aggressiveness_ = 2;
    int frameMs_ = 10;
    WebRtc_ModeParams modeParams_;
    Sound::Recorder::Mode sessionMode_ = Sound::Recorder::MODE_GENERAL;
    Sound::SoundDataInfo info_;
    VoicePowerEstimator estimator_;
    std::unique_ptr<VadInst, decltype(&WebRtcVad_Free)> handle_{nullptr, WebRtcVad_Free};
};

} // namespace Dictova
