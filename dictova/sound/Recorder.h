#pragma once

#include "dictova/sound/SoundData.h"
#include "pal/core/ListenerList.h"

namespace Sound {

class Recorder;

/// From inside either call a listener may stop or destroy the recorder.
class RecorderListener {
public:
    virtual ~RecorderListener() = default;

    virtual void onRecorderDataReceived(Recorder* recorder, const SoundDataBuffer::SharedPtr& block) = 0;
    virtual void onRecorderError(Recorder* recorder) = 0;
};

/// Delivers 16-bit mono blocks from a timer of the thread that created it. Destroying it ends the recording.
/// One that is shared lives on until the delivery in which its owner lets it go has returned.
class Recorder : public vboost::enable_shared_from_this<Recorder> {
public:
    enum Mode { MODE_GENERAL, MODE_VOICE_RECOGNITION };

    /// The microphone.
    [[nodiscard]] static vboost::shared_ptr<Recorder> createRecorder();

    virtual ~Recorder() = default;

    /// Must have succeeded before `startRecording`.
    [[nodiscard]] virtual bool init() = 0;
    virtual void startRecording() = 0;
    virtual void stopRecording() = 0;

    Pal::SnapshotWeakListenerList<RecorderListener> listeners;

    // To be set before `init`.
    int sampleRate = 8000;
    int periodMs = 300;
    Mode mode = MODE_GENERAL;

protected:
    /// The recorder may be gone when this returns.
    void deliver(std::vector<uint8_t> pcm);
};

} // namespace Sound
