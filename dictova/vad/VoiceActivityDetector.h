#pragma once

#include "dictova/sound/Recorder.h"

#include <string>
#include <string_view>

namespace Dictova {

/// Tells when one utterance begins and ends. It is told the format and the mode, started, shown the leading noise, and
/// then given every block. For one thread.
class VoiceActivityDetector {
public:
    /// `settings` is "key=value;key=value", with the keys of docs/formats/speech.md. Never fails: what cannot be used
    /// is logged.
    [[nodiscard]] static vboost::shared_ptr<VoiceActivityDetector> create(std::string_view settings);

    virtual ~VoiceActivityDetector() = default;

    /// The key is normalised already.
    virtual void setParameter(const std::string& key, const std::string& value) = 0;
    virtual void setSoundDataInfo(const Sound::SoundDataInfo& info) = 0;
    virtual void setSessionMode(Sound::Recorder::Mode) {}

    virtual void start() = 0;
    virtual void cancel() = 0;

    /// For how long from the start blocks should go to `processNoise`.
    [[nodiscard]] virtual int getLeadingNoiseMS() const { return 0; }
    virtual void processNoise(const Sound::SoundDataBuffer&) {}

    virtual void process(const Sound::SoundDataBuffer& block) = 0;
    [[nodiscard]] virtual bool isSpeech() const = 0;

protected:
    /// Stores a length of time unless it is below `minMs` or absurdly long, in which case it is logged.
    static void setDuration(int& milliseconds, const std::string& key, const std::string& value, int minMs);
};

/// A detector that judges each frame by itself. Bytes at the end of a block that make no frame are dropped.
class FrameVAD : public VoiceActivityDetector {
public:
    [[nodiscard]] static vboost::shared_ptr<FrameVAD> create(const std::string& subengine);

    /// The last frame decides, but not one that ends exactly where the block does.
    void process(const Sound::SoundDataBuffer& block) override;
    [[nodiscard]] bool isSpeech() const override { return speech_; }

    /// At least 1.
    [[nodiscard]] virtual size_t getFrameSizeInBytes() const = 0;

    /// From the start of one frame to that of the next: less than a frame where they overlap, never more.
    [[nodiscard]] virtual size_t getFrameStepInBytes() const { return getFrameSizeInBytes(); }
    virtual bool processFrame(std::span<const uint8_t> frame) = 0;

private:
    bool speech_ = false;
};

} // namespace Dictova
