#pragma once

#include "dictova/sound/Encoder.h"

#include <memory>

namespace Sound {

/// Speex at a constant bit rate, one frame to an Ogg packet. The two header pages are ready from the start.
/// It encodes 8, 16 and 32 kHz; at any other rate it gives no bytes at all.
class OggSpeexEncoder final : public Encoder {
public:
    static constexpr int PAGE_FILL_BYTES_DFLT = 4096;

    /// `quality` is from 0 to 10; a negative one leaves the library's default.
    OggSpeexEncoder(const SoundDataInfo& info, int quality, int pageFillBytes = PAGE_FILL_BYTES_DFLT);
    ~OggSpeexEncoder() override;

    void write(const SoundDataBuffer& block) override;
    SoundDataBuffer read(size_t size) override;

    /// The stream simply ends: input short of a frame is dropped, and no page is marked as the last.
    void closeWrite() override;

private:
    class Codec;
    class Pages;

    void writeHeader();

    const SoundDataInfo info_;
    const int pageFillBytes_;
    std::unique_ptr<Codec> codec_; ///< Null when the format cannot be encoded.
    std::unique_ptr<Pages> pages_;
    std::vector<uint8_t> pending_;
    int64_t totalSamples_ = 0;
};

} // namespace Sound
