#pragma once

#include "dictova/server/RecognizeProtocol.h"
#include "dictova/sound/Recorder.h"
#include "dictova/vad/VoiceActivityDetector.h"
#include "dictova/vad/VoicePowerEstimator.h"
#include "pal/core/Clock.h"

namespace Dictova {

/// Records the microphone, finds the end of the utterance, and has the gateway recognise it. The first moments go to
/// learning the noise: they are uploaded but not shown to listeners.
/// Whatever happens, it reports results or an error once, and the microphone is closed by then.
class VorlatRecognizer final : public Recognizer, public Sound::RecorderListener, public RecognizeProtocolListener {
public:
    [[nodiscard]] static std::vector<std::string> getAvailableLanguages() { return {"ru-RU", "tr-TR", "uk-UA"}; }

    using Recognizer::Recognizer;

    /// When the microphone cannot be opened, that error does not count as the one report: a `cancel` gives another.
    void start() override;

    /// Before speech has begun this is the error "no voice".
    void stop() override;
    void cancel() override;
    void cancelSilently() override { conclude(); }

    void onRecorderDataReceived(Sound::Recorder*, const Sound::SoundDataBuffer::SharedPtr& block) override;
    void onRecorderError(Sound::Recorder*) override;

    void onProtocolError(SpeechError error) override;
    void onProtocolVoiceBegin() override;
    void onProtocolVoiceCaptured() override;
    void onProtocolResults(const RecognitionResultsPtr& results) override;

private:
    [[nodiscard]] bool statusIsReasonable() const;
    [[nodiscard]] bool openRecorder(Sound::Recorder::Mode mode);
    [[nodiscard]] bool isListening() const { return recorder_ && protocol_; }

    void calibrate(const Sound::SoundDataBuffer& block);
    void reportLevel(const Sound::SoundDataBuffer& block);
    void detectSpeech(const Sound::SoundDataBuffer& block);

    void stopListening();
    void stopWithError(SpeechError error);

    /// Lets go of the microphone and the upload. True the first time, when the outcome is still to be reported.
    bool conclude();

    vboost::shared_ptr<Sound::Recorder> recorder_;
    vboost::shared_ptr<RecognizeProtocol> protocol_;
    vboost::shared_ptr<VoiceActivityDetector> vad_;
    VoicePowerEstimator estimator_;
    Pal::Nanoseconds startTime_{};
    int64_t recordedMs_ = 0;
    bool recordingBegun_ = false;
    bool speaking_ = false;
    bool concluded_ = false;
};

} // namespace Dictova
