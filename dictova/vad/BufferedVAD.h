#pragma once

#include "dictova/vad/VoiceActivityDetector.h"

namespace Dictova {

/// Steadies a frame detector. Speech begins when enough of a short window was speech, and ends when little enough of a
/// longer window was; a window shorter than a frame never decides.
class BufferedVAD final : public VoiceActivityDetector {
public:
    explicit BufferedVAD(vboost::shared_ptr<FrameVAD> frameVad) : frameVad_(std::move(frameVad)) {}

    void setParameter(const std::string& key, const std::string& value) override;
    void setSoundDataInfo(const Sound::SoundDataInfo& info) override;
    void setSessionMode(Sound::Recorder::Mode mode) override { frameVad_->setSessionMode(mode); }

    void start() override;
    void cancel() override { frameVad_->cancel(); }

    [[nodiscard]] int getLeadingNoiseMS() const override { return frameVad_->getLeadingNoiseMS(); }
    void processNoise(const Sound::SoundDataBuffer& block) override { frameVad_->processNoise(block); }

    void process(const Sound::SoundDataBuffer& block) override;
    [[nodiscard]] bool isSpeech() const override { return speech_; }

private:
    struct Window {
        int milliseconds;
        float activityLimit; ///< A share of speech frames.
        size_t frames = 0;
    };

    void judgeFrames(std::span<const uint8_t> pcm);
    [[nodiscard]] float activityOfLast(size_t count) const;
    void lookForStart();
    void lookForEnd(int64_t blockMs);

    const vboost::shared_ptr<FrameVAD> frameVad_;
    Sound::SoundDataInfo info_;
    Window on_{400, 0.5F};
    Window off_{1000, 0.25F};
    int minVoiceTimeMs_ = 500;
    int verboseLevel_ = 0;

    std::string frames_; ///< The latest decisions as '0' and '1', oldest first.
    bool speech_ = false;
    int64_t msSinceSpeechStart_ = 0;
};

} // namespace Dictova
