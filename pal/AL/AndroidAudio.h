#pragma once

#include "pal/jni/Refs.h"

#include <optional>
#include <string_view>
#include <vector>

/// Sound through Android's `AudioTrack` and `AudioRecord`. Formats are the audio library's AL_FORMAT_ values.
namespace Pal::Audio {

constexpr std::string_view DEVICE_NAME = "Android Default";

enum class DeviceList { PLAYBACK, ALL, CAPTURE };

/// The capture list is empty, though the default capture device can be opened.
std::vector<std::string_view> alc_android_probe(DeviceList list);

/// Null stands for the default.
bool isDeviceName(const char* name);

struct SampleFormat {
    int channels = 0;
    int bytesPerSample = 0;

    /// All zero for an unknown format.
    static SampleFormat of(int alFormat);

    [[nodiscard]] int frameSize() const { return channels * bytesPerSample; }
};

/// What the constructors of both Java classes are told about a stream.
struct StreamConfig {
    enum ChannelMask : jint { OLD_MONO = 2, OLD_STEREO = 3, OUT_MONO = 4, STEREO = 12, IN_MONO = 16 };
    enum Encoding : jint { PCM_16_BIT = 2, PCM_8_BIT = 3 };

    /// Asks the class for its minimum buffer size, if need be in the channel values of older systems.
    static std::optional<StreamConfig> negotiate(Jni::Ref<jclass> type, int frequency, SampleFormat format,
                                                 ChannelMask mono);

    jint channelMask;
    jint encoding;
    jint minBufferBytes;
};

/// `name` is that of a class in android.media. A missing one is logged.
Jni::LocalRef<jclass> findMediaClass(const char* name);

} // namespace Pal::Audio
