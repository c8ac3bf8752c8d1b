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
    void cancelSilently() override;

    // The Java object's events. The caller holds the recognizer for the length of the call. Whatever the platform
    // sends after its results, its error or a cancellation is dropped.
    void onReadyForSpeech() { forward(&RecognizerListener::onRecordingBegin); }
    void onBeginningOfSpeech() { forward(&RecognizerListener::onSpeakingBegin); }
    void onEndOfSpeech() { forward(&RecognizerListener::onRecordingDone); }
    void onRmsChanged(float decibels) { forward(&RecognizerListener::onPowerChanged, decibels); }
    void onBufferReceived(std::vector<uint8_t> pcm);
    void onResults(RecognitionResults results);
    void onError(int code);

private:
    enum class Logging { NOTHING, TRANSCRIPTS, TRANSCRIPTS_AND_SOUND };

    [[nodiscard]] static Logging chooseLogging(const std::string& policy, bool onWifi);

    template <class Method, class... Args>
    void forward(Method method, const Args&... args)
    {
        if (!ended_)
            notify(method, args...);
    }

    void fail(SpeechError error);
    [[nodiscard]] std::string getSource() const;
    [[nodiscard]] std::string getLanguagePreference() const;
    void makeHttpRequest(Sound::SoundDataBuffer::SharedPtr audio);

    Jni::GlobalRef<> javaRecognizer_;
    Logging logging_;
    std::vector<uint8_t> pcm_;               ///< The sound to be logged, unless...
    std::optional<ParallelEncoder> encoder_; ///< ...it is logged as Speex.
    RecognitionResultsPtr results_;
    bool ended_ = false;
};

} // namespace Dictova
