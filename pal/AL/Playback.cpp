/*
 * Renders an OpenAL context through a loopback device and feeds the samples to a streaming
 * `AudioTrack`. Each reset() stops the mixer thread, replaces the context and starts a new thread;
 * this creates the track, makes the context current for itself, and renders and writes until
 * stop() clears the running flag. While a source plays, the blocking write sets the pace of the
 * loop; otherwise short sleeps do.
 */
#include "pal/AL/Playback.h"

#include "pal/core/Log.h"
#include "pal/jni/Jni.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>

namespace Pal::Audio {
namespace {

constexpr jint STREAM_MUSIC = 3;
constexpr jint MODE_STREAM = 1;

/// The track buffers this many writes.
constexpr jint UPDATE_COUNT = 4;

// A source that starts after silence may wait about this long before it is mixed.
constexpr std::chrono::milliseconds SILENCE_POLL_PERIOD{5};

/// A format that the track plays. Only wide mono stays mono: 8-bit sound of any layout goes out as stereo.
SampleFormat fold(SampleFormat format)
{
    if (format.frameSize() == 0)
        return {1, 1};
    if (format.bytesPerSample == 1)
        return {2, 1};
    // 5.1 sound in 32-bit floats, {6, 4}, becomes 16-bit stereo, {2, 2}.
    return {format.channels == 1 ? 1 : 2, 2};
}

} // namespace

std::unique_ptr<PlaybackDevice> PlaybackDevice::open(const char* name)
{
    Jni::GlobalRef<jclass> trackClass(findMediaClass("AudioTrack"));
    // A loopback device has no output of its own: it mixes only when alcRenderSamplesSOFT() is
    // called.
    ALCdevice* loopback = trackClass && isDeviceName(name) ? alcLoopbackOpenDeviceSOFT(nullptr) : nullptr;
    return std::unique_ptr<PlaybackDevice>(loopback ? new PlaybackDevice(std::move(trackClass), loopback) : nullptr);
}

PlaybackDevice::PlaybackDevice(Jni::GlobalRef<jclass> trackClass, ALCdevice* loopback)
    : trackClass_(std::move(trackClass))
    , loopback_(loopback, alcCloseDevice)
{}

PlaybackDevice::~PlaybackDevice()
{
    // The mixer uses the context and the device, and destroying a joinable std::thread would end
    // the program. The members then go in reverse order, the context before its device.
    stop();
}

ALCcontext* PlaybackDevice::reset(int frequency, int format)
{
    // The mixer must have ended before its context is destroyed.
    stop();
    context_.reset();

    const SampleFormat folded = fold(SampleFormat::of(format));
    const ALCint channels = folded.channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    const ALCint type = folded.bytesPerSample == 1 ? ALC_UNSIGNED_BYTE_SOFT : ALC_SHORT_SOFT;
    const ALCint attributes[] = {ALC_FREQUENCY, frequency, ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT,
                                 type,          0};
    context_.reset(alcCreateContext(loopback_.get(), attributes));
    if (context_) {
        // Set before the thread starts, or its loop could see false and end at once.
        running_ = true;
        // The outer lambda copies the frequency and format, as reset() may return while the thread
        // still runs.
        mixer_ = std::thread([=, this] { Jni::guarded([&] { mix(frequency, folded); }); });
    }
    return context_.get();
}

void PlaybackDevice::stop()
{
    running_ = false;
    if (mixer_.joinable())
        mixer_.join();
}

void PlaybackDevice::mix(int frequency, SampleFormat format)
{
    const Jni::ThreadAttachment attachment;
    const auto config = StreamConfig::negotiate(trackClass_, frequency, format, StreamConfig::OUT_MONO);
    // Failures from here on cannot reach the caller of reset(), which may already have the
    // context.
    if (!config)
        return;
    const auto track = Jni::newObject(trackClass_, "(IIIIII)V", STREAM_MUSIC, frequency, config->channelMask,
                                      config->encoding, config->minBufferBytes * UPDATE_COUNT, MODE_STREAM);
    if (!track)
        return;

    Jni::call(track, "play", "()V");
    // Current for this thread alone; the source queries in aluIsSound() depend on it.
    alcSetThreadContext(context_.get());
    // A minimum of 3528 bytes in 16-bit stereo makes 3528 / 4 = 882 frames a write.
    writeWhileRunning(track, config->minBufferBytes, config->minBufferBytes / format.frameSize());
    alcSetThreadContext(nullptr);
    Jni::call(track, "stop", "()V");
    Jni::call(track, "release", "()V");
}

void PlaybackDevice::writeWhileRunning(Jni::Ref<> track, jint bytes, jint frames)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    const jmethodID write = Jni::methodOf(track, "write", "([BII)I");
    const auto array = Jni::newArray(env, std::vector<uint8_t>(static_cast<size_t>(bytes)));
    while (array && running_) {
        if (!aluIsSound()) {
            std::this_thread::sleep_for(SILENCE_POLL_PERIOD);
        } else if (void* samples = env->GetPrimitiveArrayCritical(array.get(), nullptr)) {
            alcRenderSamplesSOFT(loopback_.get(), samples, frames);
            // Must come before the write: JNI allows no other calls while the array is held this
            // way. Mode 0 also copies the samples back if the VM handed out a copy.
            env->ReleasePrimitiveArrayCritical(array.get(), samples, 0);
            Jni::call<jint>(track, write, array, 0, bytes);
        } else {
            // A pending exception has to be cleared before further JNI calls are made.
            Jni::clearException(env);
            kdLogFormatMessage("Failed to get pointer to array bytes");
        }
    }
}

bool PlaybackDevice::aluIsSound() const
{
    // The audio library lists no sources, but it names them from 1 up, each the lowest number that is free: so none
    // lies beyond the most that the device allows at once.
    ALCint mono = 0;
    ALCint stereo = 0;
    alcGetIntegerv(loopback_.get(), ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(loopback_.get(), ALC_STEREO_SOURCES, 1, &stereo);
    for (ALuint source = 1; source <= static_cast<ALuint>(mono) + static_cast<ALuint>(stereo); ++source) {
        // Names that are not sources keep this value and count as silent, as paused sources do.
        ALint state = AL_STOPPED;
        if (alIsSource(source) != AL_FALSE)
            alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    return false;
}

} // namespace Pal::Audio
