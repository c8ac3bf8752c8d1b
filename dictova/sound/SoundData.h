#pragma once

#include "pal/vboost/vboost.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Sound {

/// A value of -1 is not known.
struct SoundDataInfo {
    enum Encoding { PCM = 0, OGG_SPEEX = 2 };

    /// What every recorder delivers.
    static constexpr SoundDataInfo mono16(int sampleRate, int samples = -1) { return {PCM, 1, sampleRate, 2, samples}; }

    Encoding encoding = PCM;
    int channels = -1;
    int sampleRate = -1;
    int bytesPerSample = -1;
    int samples = -1; ///< For each channel.
};

/// A block of sound. Once it is shared it does not change.
struct SoundDataBuffer {
    using SharedPtr = vboost::shared_ptr<const SoundDataBuffer>;

    /// 16-bit mono PCM.
    static SoundDataBuffer mono16(int sampleRate, std::vector<uint8_t> bytes)
    {
        return {SoundDataInfo::mono16(sampleRate, static_cast<int>(bytes.size() / 2)), std::move(bytes)};
    }

    [[nodiscard]] int64_t durationMs() const { return int64_t{info.samples} * 1000 / info.sampleRate; }

    SoundDataInfo info;
    std::vector<uint8_t> data; ///< PCM is signed, interleaved and little-endian.
};

inline int16_t sample16(std::span<const uint8_t> pcm, size_t index)
{
    return static_cast<int16_t>(pcm[2 * index] | pcm[2 * index + 1] << 8);
}

} // namespace Sound
