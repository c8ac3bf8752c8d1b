#pragma once

#include "pal/AL/AndroidAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <memory>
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

private:
    PlaybackDevice(Jni::GlobalRef<jclass> trackClass, ALCdevice* loopback);

    void mix(int frequency, SampleFormat format);
    void writeWhileRunning(Jni::Ref<> track, jint bytes, jint frames);

    /// Whether a source of the context plays. On the mixer thread, where the context is current.
    [[nodiscard]] bool aluIsSound() const;

    const Jni::GlobalRef<jclass> trackClass_;
    const std::unique_ptr<ALCdevice, decltype(&alcCloseDevice)> loopback_;
    std::unique_ptr<ALCcontext, decltype(&alcDestroyContext)> context_{nullptr, alcDestroyContext};
    std::atomic<bool> running_ = false;
    std::thread mixer_;
};

} // namespace Pal::Audio
