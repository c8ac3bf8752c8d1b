#pragma once

#include "common/src/util/Timer.h"
#include "dictova/sound/Recorder.h"

#include <fstream>
#include <string>

namespace Dictova {

/// A development aid that plays a file of raw samples in place of the microphone, and silence after its end.
/// Every tick delivers 1600 samples, whatever the period and the rate.
class TestRecorder final : public Sound::Recorder {
public:
    explicit TestRecorder(std::string path = "/mnt/sdcard/test.pcm") : path_(std::move(path)) {}

    bool init() override { return true; }
    void startRecording() override;
    void stopRecording() override;

private:
    void onTimerCallback();

    std::string path_;
    std::ifstream file_;
    Util::Timer timer_{[this] { onTimerCallback(); }};
};

} // namespace Dictova
