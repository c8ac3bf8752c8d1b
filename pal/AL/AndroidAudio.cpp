/*
 * Decodes AL formats into channel and byte counts, and finds a channel mask, encoding and minimum
 * buffer size that an Android audio class accepts. Playback and capture both look up their Java
 * class here and then negotiate against it. Nothing is kept between calls, and failures come back
 * as empty values.
 */
#include "pal/AL/AndroidAudio.h"

#include "pal/core/Log.h"
#include "pal/jni/Jni.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <array>

namespace Pal::Audio {
namespace {

struct Layout {
    int channels;
    std::array<int, 4> formats; ///< With 1, 2, 4 and 8 bytes a sample.
};

// Shorter rows are filled up with zero, which is AL_NONE and ends the search of that row in of().
constexpr Layout LAYOUTS[] = {
    {1, {AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_MONO_FLOAT32, AL_FORMAT_MONO_DOUBLE_EXT}},
    {2, {AL_FORMAT_STEREO8, AL_FORMAT_STEREO16, AL_FORMAT_STEREO_FLOAT32, AL_FORMAT_STEREO_DOUBLE_EXT}},
    {4, {AL_FORMAT_QUAD8, AL_FORMAT_QUAD16, AL_FORMAT_QUAD32}},
    {4, {AL_FORMAT_QUAD8_LOKI, AL_FORMAT_QUAD16_LOKI}},
    {6, {AL_FORMAT_51CHN8, AL_FORMAT_51CHN16, AL_FORMAT_51CHN32}},
    {7, {AL_FORMAT_61CHN8, AL_FORMAT_61CHN16, AL_FORMAT_61CHN32}},
    {8, {AL_FORMAT_71CHN8, AL_FORMAT_71CHN16, AL_FORMAT_71CHN32}},
};

} // namespace

std::vector<std::string_view> alc_android_probe(DeviceList list)
{
    if (list == DeviceList::CAPTURE)
        return {};
    return {DEVICE_NAME};
}

bool isDeviceName(const char* name)
{
    // DEVICE_NAME is a string_view, so this compares the text and not the pointers.
    return !name || name == DEVICE_NAME;
}

SampleFormat SampleFormat::of(int alFormat)
{
    for (const auto& [channels, formats] : LAYOUTS) {
        for (size_t i = 0; i < formats.size() && formats[i] != AL_NONE; ++i) {
            // The column gives the sample size: AL_FORMAT_STEREO_FLOAT32 is at index 2, so the
            // result is 2 channels of 1 << 2 = 4 bytes.
            if (formats[i] == alFormat)
                return {channels, 1 << i};
        }
    }
    return {};
}

std::optional<StreamConfig> StreamConfig::negotiate(Jni::Ref<jclass> type, int frequency, SampleFormat format,
                                                    ChannelMask mono)
{
    const jint encoding = format.bytesPerSample == 1 ? PCM_8_BIT : PCM_16_BIT;
    const bool isMono = format.channels == 1;
    for (const jint channelMask : {isMono ? mono : STEREO, isMono ? OLD_MONO : OLD_STEREO}) {
        const jint bytes = Jni::callStatic<jint>(type, "getMinBufferSize", "(III)I", frequency, channelMask, encoding);
        // Android reports an unsupported combination as a negative number, so only a positive size
        // settles the mask.
        if (bytes > 0)
            return StreamConfig{channelMask, encoding, bytes};
    }
    kdLogFormatMessage("Failed to obtain bufferSizeInBytes");
    return std::nullopt;
}

Jni::LocalRef<jclass> findMediaClass(const char* name)
{
    auto type = Jni::findClass((std::string("android/media/") + name).c_str());
    if (!type)
        kdLogFormatMessage("android.media.%s class is not found. Are you running at least 1.5 version?", name);
    return type;
}

} // namespace Pal::Audio
