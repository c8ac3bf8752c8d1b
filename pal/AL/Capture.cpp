/*
 * Records from an `AudioRecord` into a bounded byte buffer. Opening negotiates a stream and
 * creates the recorder; starting launches a thread that reads a block at a time and appends it to
 * the held bytes, which the caller drains from the front. One mutex guards the held bytes and,
 * while the thread lives, the running flag; one condition variable wakes the thread when bytes are
 * taken or the device stops. The current session matters only at opening, where it picks the
 * recording source.
 */
#include "pal/AL/Capture.h"

#include "pal/AL/AndroidAudio.h"
#include "pal/core/Log.h"
#include "pal/jni/Jni.h"

#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace Pal::Audio {

struct CaptureSession {
    CaptureMode mode;
};

namespace {

enum AudioSource : jint { SOURCE_MICROPHONE = 1, SOURCE_VOICE_RECOGNITION = 6 };

/// A recorder in trouble answers at once, and would keep a core busy.
constexpr std::chrono::milliseconds PAUSE_AFTER_FAILED_READ{10};

std::atomic<CaptureSession*> currentSession = nullptr;

} // namespace

class CaptureDevice {
public:
    CaptureDevice(Jni::GlobalRef<> recorder, size_t frameSize, size_t readBytes, size_t capacityBytes)
        : recorder_(std::move(recorder))
        , frameSize_(frameSize)
        , capacityBytes_(capacityBytes)
        , readBuffer_(readBytes)
    {}

    ~CaptureDevice()
    {
        // The thread uses the recorder, so it has to be joined before the Java object is released.
        stop();
        Jni::call(recorder_, "release", "()V");
    }

    void start()
    {
        // The thread stays joinable until stop() joins it, so this doubles as the mark of a
        // started device.
        if (thread_.joinable())
            return;
        Jni::call(recorder_, "startRecording", "()V");
        // Set before the thread exists, or its first waitForRoom() could find the false left by an
        // earlier stop().
        running_ = true;
        thread_ = std::thread([this] { Jni::guarded([this] { record(); }); });
    }

    void stop()
    {
        if (!thread_.joinable())
            return;
        // This ends a read that is under way.
        Jni::call(recorder_, "stop", "()V");
        {
            // With the lock held, the change cannot fall between the thread's test of the flag and
            // its wait, where the wake-up would be lost.
            const std::lock_guard lock(mutex_);
            running_ = false;
        }
        changed_.notify_one();
        // The mutex must be free by now, because the thread takes it to see the flag and leave.
        thread_.join();
    }

    void take(uint8_t* buffer, size_t frames)
    {
        const std::lock_guard lock(mutex_);
        // With 4-byte frames, asking for 100 frames while 240 bytes are held copies 240 bytes and
        // leaves the rest of `buffer` as it was.
        const auto end = held_.begin() + static_cast<ptrdiff_t>(std::min(frames * frameSize_, held_.size()));
        std::copy(held_.begin(), end, buffer);
        held_.erase(held_.begin(), end);
        // The thread may be waiting in waitForRoom() for the space just freed.
        changed_.notify_one();
    }

    [[nodiscard]] int availableFrames() const
    {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(held_.size() / frameSize_);
    }

private:
    void record()
    {
        // Declared first, so that the thread is still attached when the buffer reference below is
        // destroyed.
        const Jni::ThreadAttachment attachment;
        const jmethodID read = Jni::methodOf(recorder_, "read", "(Ljava/nio/ByteBuffer;I)I");
        const auto buffer = Jni::newDirectBuffer(kdGetJNIEnvVRL(), readBuffer_);
        const auto wanted = static_cast<jint>(readBuffer_.size());

        while (waitForRoom()) {
            // Made without the lock, so a slow read does not hold up take(). The cap keeps the
            // insertion below inside readBuffer_; negative error codes pass through.
            const jint bytes = std::min(Jni::call<jint>(recorder_, read, buffer, wanted), wanted);
            std::unique_lock lock(mutex_);
            if (bytes > 0)
                held_.insert(held_.end(), readBuffer_.begin(), readBuffer_.begin() + bytes);
            else
                changed_.wait_for(lock, PAUSE_AFTER_FAILED_READ, [this] { return !running_; });
        }
    }

    /// False once the device is stopped.
    bool waitForRoom()
    {
        std::unique_lock lock(mutex_);
        // Demands space for a whole block before the read, so held_ never grows beyond
        // capacityBytes_.
        while (running_ && held_.size() + readBuffer_.size() > capacityBytes_) {
            kdLogFormatMessage("Capture buffer overflow");
            changed_.wait(lock);
        }
        return running_;
    }

    const Jni::GlobalRef<> recorder_;
    const size_t frameSize_;
    const size_t capacityBytes_;
    std::vector<uint8_t> readBuffer_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> held_;
    bool running_ = false;
};

CaptureSession* alCreateCaptureSessionVRL(CaptureMode mode)
{
    return currentSession = new CaptureSession{mode};
}

void alDestroyCaptureSessionVRL(CaptureSession* session)
{
    // Cleared before the deletion, so that a later lookup does not return the freed session.
    currentSession = nullptr;
    delete session;
}

CaptureSession* alGetCurrentCaptureSessionVRL()
{
    return currentSession;
}

CaptureMode alGetCaptureSessionModeVRL(const CaptureSession* session)
{
    return session ? session->mode : CaptureMode::MICROPHONE;
}

CaptureDevice* alcCaptureOpenDevice(const char* name, int frequency, int format, int bufferFrames)
{
    const auto type = findMediaClass("AudioRecord");
    const SampleFormat samples = SampleFormat::of(format);
    const int64_t frameSize = samples.frameSize();
    // An unknown format has a frame size of 0, which would be a division by zero below.
    if (!type || !isDeviceName(name) || frameSize == 0)
        return nullptr;
    const auto config = StreamConfig::negotiate(type, frequency, samples, StreamConfig::IN_MONO);
    if (!config)
        return nullptr;

    // For 16-bit mono, a 1280-byte minimum and 800 wanted frames, this is max(800, 2560 / 2) * 2 =
    // 2560 bytes, room for two reads. The 64-bit product cannot overflow before the check that it
    // fits the constructor's jint.
    const int64_t capacity =
        std::max<int64_t>(bufferFrames, 2 * int64_t{config->minBufferBytes} / frameSize) * frameSize;
    if (capacity > std::numeric_limits<jint>::max())
        return nullptr;

    const bool plain = alGetCaptureSessionModeVRL(currentSession) == CaptureMode::MICROPHONE;
    const jint source = plain ? SOURCE_MICROPHONE : SOURCE_VOICE_RECOGNITION;
    Jni::GlobalRef<> recorder(Jni::newObject(type, "(IIIII)V", source, frequency, config->channelMask, config->encoding,
                                             static_cast<jint>(capacity)));
    if (!recorder)
        return nullptr;
    return new CaptureDevice(std::move(recorder), static_cast<size_t>(frameSize),
                             static_cast<size_t>(config->minBufferBytes), static_cast<size_t>(capacity));
}

void alcCaptureCloseDevice(CaptureDevice* device)
{
    delete device;
}

void alcCaptureStart(CaptureDevice* device)
{
    if (device)
        device->start();
}

void alcCaptureStop(CaptureDevice* device)
{
    if (device)
        device->stop();
}

void alcCaptureSamples(CaptureDevice* device, void* buffer, int frames)
{
    // A negative count would become a huge size_t.
    if (device && frames > 0)
        device->take(static_cast<uint8_t*>(buffer), static_cast<size_t>(frames));
}

void alcGetIntegerv(CaptureDevice* device, int parameter, int size, int* values)
{
    if (device && parameter == ALC_CAPTURE_SAMPLES && size > 0)
        values[0] = device->availableFrames();
}

int alcGetAvailableSamplesVRL(CaptureDevice* device)
{
    int frames = 0;
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &frames);
    return frames;
}

} // namespace Pal::Audio
