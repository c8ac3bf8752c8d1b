#pragma once

#include "pal/AL/AndroidAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace Pal::Audio {

/// Plays an OpenAL context through Android: a thread of its own has the audio library mix, and writes the result to an
/// `AudioTrack`. Nothing is mixed or written while no source plays. One thread at a time may use it.
class PlaybackDevice {
public:
    /// Null on failure. `name` is null for the default device.
    [[nodiscard]] static std::unique_ptr<PlaybackDevice> open(const char* name);

    PlaybackDevice(const PlaybackDevice&) = delete;
    PlaybackDevice& operator=(const PlaybackDevice&) = delete;
    ~PlaybackDevice();

    /// Starts playing a new context, in the nearest format that Android takes: mono or stereo, 8 or 16 bits.
    /// The device owns the context; null on failure.
    [[nodiscard]] ALCcontext* reset(int frequency, int format);
    void stop();

    /// The audio library cannot list a context's sources, so the device hears only those it is told of.
    void addSource(ALuint source);

private:
    PlaybackDevice(Jni::GlobalRef<jclass> trackClass, ALCdevice* loopback);

    void mix(int frequency, SampleFormat format);
    void writeWhileRunning(Jni::Ref<> track, jint bytes, jint frames);
    [[nodiscard]] bool aluIsSound() const;

    const Jni::GlobalRef<jclass> trackClass_;
    const std::unique_ptr<ALCdevice, decltype(&alcCloseDevice)> loopback_;
    std::unique_ptr<ALCcontext, decltype(&alcDestroyContext)> context_{nullptr, alcDestroyContext};
    std::atomic<bool> running_ = false;
    std::thread mixer_;

    mutable std::mutex sourcesMutex_;
    std::vector<ALuint> sources_;
};

} // namespace Pal::Audio
