/*
 * Feeds a file through the recorder interface, one block per timer tick.
 */
#include "dictova/sound/TestRecorder.h"

#include "pal/core/Log.h"

namespace Dictova {

void TestRecorder::startRecording()
{
    file_ = std::ifstream(path_, std::ios::binary);
    if (!file_) {
        kdLogFormatMessage("Error opening file");
        // The timer has not been started, so no blocks follow the error.
        return listeners.notify(&Sound::RecorderListener::onRecorderError, this);
    }
    timer_.start(Util::Timer::PERIODIC, std::chrono::milliseconds(periodMs));
}

void TestRecorder::stopRecording()
{
    file_.close();
    timer_.cancel();
}

void TestRecorder::onTimerCallback()
{
    constexpr std::streamsize BLOCK_BYTES = 3200;
    // Starts out zeroed, so what a short or failed read leaves unfilled is silence.
    std::vector<uint8_t> pcm(BLOCK_BYTES);
    file_.read(reinterpret_cast<char*>(pcm.data()), BLOCK_BYTES);
    deliver(std::move(pcm));
}

} // namespace Dictova
