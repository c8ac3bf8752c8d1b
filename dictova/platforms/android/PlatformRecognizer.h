#pragma once

#include "dictova/Recognizer.h"
#include "dictova/server/ParallelEncoder.h"
#include "pal/jni/Refs.h"

#include <optional>

namespace Dictova {

/// Leaves the listening to Android's recognizer, through a Java object of the same name. If the logging policy says
/// so, the gateway is sent what was recognised, and perhaps the sound; listeners do not wait for its answer.
class PlatformRecognizer final : public Recognizer {
public:
    [[nodiscard]] static bool isRecognitionAvailable();
    [[nodiscard]] static std::vector<std::string> getAvailableLanguages();

    /// What will be logged is decided here, by the settings and the network of this moment.
    PlatformRecognizer(Dictova& sdk, RecognizerSettings settings);
    ~PlatformRecognizer() override;

    void start() override;
    void stop() override;

    /// Reports the cancellation on every call.
    void cancel() override;

    // The Java object's events. The caller holds the recognizer for the length of the call.
    void onReadyForSpeech() { notify(&RecognizerListener::onRecordingBegin); }
    void onBeginningOfSpeech() { notify(&RecognizerListener::onSpeakingBegin); }
    void onEndOfSpeech() { notify(&RecognizerListener::onRecordingDone); }
    void onRmsChanged(float decibels) { notify(&RecognizerListener::onPowerChanged, decibels); }
    void onBufferReceived(std::vector<uint8_t> pcm);
    void onResults(RecognitionResults results);
    void onError(int code);

private:
    enum class Logging { NOTHING, TRANSCRIPTS, TRANSCRIPTS_AND_SOUND };

    [[nodiscard]] static Logging chooseLogging(const std::string& policy, bool onWifi);

    void cancelSilently();
    void makeHttpRequest(Sound::SoundDataBuffer::SharedPtr audio);

    Jni::GlobalRef<> javaRecognizer_;
    Logging logging_;
    std::vector<uint8_t> pcm_;               ///< The sound to be logged, unless...
    std::optional<ParallelEncoder> encoder_; ///< ...it is logged as Speex.
    RecognitionResultsPtr results_;
};

} // namespace Dictova
