#pragma once

#include "dictova/Recognition.h"
#include "dictova/Settings.h"
#include "dictova/sound/SoundData.h"
#include "pal/core/ListenerList.h"

namespace Dictova {

class Dictova;
class Recognizer;

/// From inside any call a listener may stop, cancel or release the recognizer.
class RecognizerListener {
public:
    virtual ~RecognizerListener() = default;

    virtual void onRecordingBegin(Recognizer* recognizer) = 0;
    virtual void onSpeakingBegin(Recognizer* recognizer) = 0;
    virtual void onRecordingDone(Recognizer* recognizer) = 0;
    virtual void onBufferReceived(Recognizer* recognizer, const Sound::SoundDataBuffer& block) = 0;
    virtual void onPowerChanged(Recognizer* recognizer, float decibels) = 0;
    virtual void onResults(Recognizer* recognizer, const Recognition& recognition) = 0;
    virtual void onError(Recognizer* recognizer, SpeechError error) = 0;
};

/// One recognition: started once, it ends with results or an error. Main thread only, and always owned by a shared
/// pointer, which the caller of `start`, `stop` or `cancel` holds for the length of the call.
class Recognizer : public vboost::enable_shared_from_this<Recognizer> {
public:
    Recognizer(Dictova& sdk, RecognizerSettings settings) : sdk_(sdk), settings_(std::move(settings)) {}
    virtual ~Recognizer() = default;

    void addListener(const vboost::weak_ptr<RecognizerListener>& listener) { listeners_.add(listener); }

    /// May report an error before it returns.
    virtual void start() = 0;

    /// Ends the recording; what was said is still recognised.
    virtual void stop() = 0;
    virtual void cancel() = 0;

    /// Ends the recognition without a report. From then on the recognizer does not touch the SDK.
    virtual void cancelSilently() {}

    [[nodiscard]] const RecognizerSettings& getSettings() const { return settings_; }
    [[nodiscard]] const DictovaSettings& getSdkSettings() const;

protected:
    [[nodiscard]] Dictova& getSdk() const { return sdk_; }

    template <class Method, class... Args>
    void notify(Method method, const Args&... args)
    {
        listeners_.notify(method, this, args...);
    }

    void callOnResults(RecognitionResultsPtr results);

private:
    Dictova& sdk_;
    const RecognizerSettings settings_;
    Pal::SnapshotWeakListenerList<RecognizerListener> listeners_;
};

/// Stands in where the policy allows no recognition: every call is answered with an error at once.
class DummyRecognizer final : public Recognizer {
public:
    using Recognizer::Recognizer;

    void start() override { notify(&RecognizerListener::onError, SpeechError::ErrorNotAvailable); }
    void stop() override { notify(&RecognizerListener::onError, SpeechError::ErrorNotAvailable); }
    void cancel() override { notify(&RecognizerListener::onError, SpeechError::ErrorCanceled); }
};

} // namespace Dictova
