/*
 * Polls an AL capture device from a periodic timer. init() opens the session and the device,
 * startRecording() starts both timer and capture, and each tick passes on the frames that are
 * waiting.
 */
#include "dictova/sound/RecorderAL.h"

#include <AL/al.h>

#include <limits>

namespace Sound::AL {
namespace {

namespace Audio = Pal::Audio;

constexpr int64_t PERIODS_BUFFERED = 4;
constexpr int64_t MS_PER_SECOND = 1000;

} // namespace

bool RecorderAL::init()
{
    const int64_t bufferMs = PERIODS_BUFFERED * periodMs;
    // Dividing keeps the product below within int, and the first test rules out a zero divisor. A
    // period of 100 ms at 16000 Hz gives 400 ms, or 6400 frames.
    if (sampleRate <= 0 || bufferMs > std::numeric_limits<int>::max() / sampleRate)
        return false;
    const auto bufferFrames = static_cast<int>(bufferMs * sampleRate / MS_PER_SECOND);

    // Destroying a session leaves none current, so an earlier one must go before the new one is made.
    session_.reset();
    session_.reset(Audio::alCreateCaptureSessionVRL(
        mode == MODE_VOICE_RECOGNITION ? Audio::CaptureMode::VOICE_RECOGNITION : Audio::CaptureMode::MICROPHONE));
    device_.reset(Audio::alcCaptureOpenDevice(nullptr, sampleRate, AL_FORMAT_MONO16, bufferFrames));
    if (!device_)
        session_.reset();
    return device_ != nullptr;
}

void RecorderAL::startRecording()
{
    timer_.start(Util::Timer::PERIODIC, std::chrono::milliseconds(periodMs));
    Audio::alcCaptureStart(device_.get());
}

void RecorderAL::stopRecording()
{
    Audio::alcCaptureStop(device_.get());
    session_.reset();
    timer_.cancel();
}

void RecorderAL::onTimerCallback()
{
    const int frames = Audio::alcGetAvailableSamplesVRL(device_.get());
    if (frames <= 0)
        return;
    std::vector<uint8_t> pcm(static_cast<size_t>(frames) * sizeof(int16_t));
    Audio::alcCaptureSamples(device_.get(), pcm.data(), frames);
    // Must stay the last step, since a listener may have destroyed the recorder.
    deliver(std::move(pcm));
}

} // namespace Sound::AL
