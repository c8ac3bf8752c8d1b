#pragma once

#include "common/src/util/Timer.h"
#include "dictova/sound/Recorder.h"
#include "pal/AL/Capture.h"

#include <memory>

namespace Sound::AL {

/// Records the microphone. Each tick delivers all that has been captured since the last, so blocks vary in size.
/// Its capture session is the current one from `init` until the recording stops or the recorder is destroyed.
class RecorderAL final : public Recorder {
public:
    bool init() override;
    void startRecording() override;

    /// Sound that has not been delivered is dropped. The device stays open, and may be started again.
    void stopRecording() override;

private:
    void onTimerCallback();

    std::unique_ptr<Pal::Audio::CaptureSession, decltype(&Pal::Audio::alDestroyCaptureSessionVRL)> session_{
        nullptr, Pal::Audio::alDestroyCaptureSessionVRL};
    std::unique_ptr<Pal::Audio::CaptureDevice, decltype(&Pal::Audio::alcCaptureCloseDevice)> device_{
        nullptr, Pal::Audio::alcCaptureCloseDevice};
    Util::Timer timer_{[this] { onTimerCallback(); }};
};

} // namespace Sound::AL
