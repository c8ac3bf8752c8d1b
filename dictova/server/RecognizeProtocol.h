#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/util/Timer.h"
#include "dictova/Recognizer.h"
#include "dictova/sound/Encoder.h"

namespace Dictova {

class RecognizeRequest;

/// From inside any call a listener may let the protocol go, which lives on until that report has returned.
class RecognizeProtocolListener {
public:
    virtual ~RecognizeProtocolListener() = default;

    virtual void onProtocolError(SpeechError error) = 0;

    /// Neither protocol detects speech, so the recognizer raises this one for itself.
    virtual void onProtocolVoiceBegin() = 0;
    virtual void onProtocolVoiceCaptured() = 0;
    virtual void onProtocolResults(const RecognitionResultsPtr& results) = 0;
};

/// Gets the blocks of one recording to the gateway, as PCM or Speex. Main thread only; destroying it cancels the
/// upload.
class RecognizeProtocol : public vboost::enable_shared_from_this<RecognizeProtocol> {
public:
    /// One request after the end of speech.
    static constexpr std::string_view SIMPLE = "simple";
    /// One request from the first block on, so that little is left to send at the end of speech.
    static constexpr std::string_view CHUNKED = "chunked";

    /// An unknown name is logged and gives the simple protocol. The recognizer must outlive the protocol.
    [[nodiscard]] static vboost::shared_ptr<RecognizeProtocol> create(const Recognizer& recognizer,
                                                                      std::string_view name);

    explicit RecognizeProtocol(const Recognizer& recognizer);
    virtual ~RecognizeProtocol() = default;

    void handle(const Sound::SoundDataBuffer::SharedPtr& block);

    /// The recording is over. Results or an error follow; a second call does nothing.
    void sendRequest();

    Pal::SnapshotWeakListenerList<RecognizeProtocolListener> listeners;

protected:
    /// Called before the first block is appended.
    virtual void begin(const Sound::SoundDataInfo& format) = 0;
    virtual void append(const Sound::SoundDataBuffer::SharedPtr& block) = 0;
    virtual void finish() = 0;

    /// Null when the sound goes out as PCM.
    [[nodiscard]] vboost::shared_ptr<Sound::Encoder> makeEncoder(const Sound::SoundDataInfo& format) const;
    [[nodiscard]] vboost::shared_ptr<RecognizeRequest> makeRequest();
    void submit(const vboost::shared_ptr<RecognizeRequest>& request);
    void startResponseTimer();

private:
    void onNetworkRequestFinished(const RecognitionResultsPtr& results);
    void onNetworkRequestTimeout();

    const Recognizer& recognizer_;
    const bool useSpeex_;
    Network::NetworkTaskHolder taskHolder_;
    Util::Timer timer_{[this] { onNetworkRequestTimeout(); }};
    bool begun_ = false;
    bool requestSent_ = false;
};

} // namespace Dictova
