/*
 * Turns PCM blocks into a stream of Ogg pages holding Speex packets. The constructor picks a mode,
 * creates the Codec and queues the header pages. write() collects bytes in pending_, cuts them
 * into whole frames, and passes each encoded frame to Pages, which gathers finished pages until
 * read() takes them from the front. closeWrite() flushes the page still being filled. Without a
 * codec write() does nothing, while read() and closeWrite() still work and yield no bytes.
 */
#include "dictova/sound/OggSpeexEncoder.h"

#include "common/src/io/MemoryStreams.h"
#include "common/src/util/Logger.h"

#include <ogg/ogg.h>
#include <speex/speex.h>
#include <speex/speex_header.h>

#include <algorithm>
#include <array>
#include <random>

namespace Sound {
namespace {

constexpr int COMPLEXITY = 3;
constexpr int FRAMES_PER_PACKET = 1;
// Bounds the sample array in encode(). Speex frames last 20 ms, so the largest used here, at 32
// kHz, has 640 samples.
constexpr size_t MAX_FRAME_SAMPLES = 2000;
constexpr int MAX_PACKET_BYTES = 2000;

/// Null for what cannot be encoded. The frames take one channel: interleaved stereo would come out as half of its
/// samples under a header that announces two.
const SpeexMode* modeFor(const SoundDataInfo& info)
{
    // Fields left at -1, meaning not known, are refused here too.
    if (info.channels != 1 || info.bytesPerSample < 1 || info.bytesPerSample > 2)
        return nullptr;
    switch (info.sampleRate) {
    case 8000:
        return speex_lib_get_mode(SPEEX_MODEID_NB);
    case 16000:
        return speex_lib_get_mode(SPEEX_MODEID_WB);
    case 32000:
        return speex_lib_get_mode(SPEEX_MODEID_UWB);
    default:
        return nullptr;
    }
}

// The format must have a mode: speex_init_header() reads from it.
IO::Bytes headerPacket(const SoundDataInfo& info)
{
    SpeexHeader header;
    speex_init_header(&header, info.sampleRate, info.channels, modeFor(info));
    header.frames_per_packet = FRAMES_PER_PACKET;
    header.vbr = 0;

    int size = 0;
    // The library allocates the packet, so it must be released with the library's own function;
    // that happens after the bytes are copied into the result.
    const std::unique_ptr<char, decltype(&speex_header_free)> packet(speex_header_to_packet(&header, &size),
                                                                     speex_header_free);
    return {packet.get(), packet.get() + size};
}

IO::Bytes commentPacket()
{
    // The order matters to readers of the stream: the encoder's name, the number of comments, then
    // the comments.
    const std::array<std::string, 2> comments{"author=RidoruDIR", "title=Speech Record"};
    const char* version = "";
    speex_lib_ctl(SPEEX_LIB_GET_VERSION_STRING, static_cast<void*>(&version));

    IO::ByteArrayOutputStream packet;
    packet.writeString(std::string("Encoded with Speex ") + version);
    packet.writeInt(static_cast<int32_t>(comments.size()));
    for (const std::string& comment : comments)
        packet.writeString(comment);
    return packet.takeBytes();
}

} // namespace

// Owns the Speex encoder state and its bit buffer, and turns one frame of PCM into one packet.
class OggSpeexEncoder::Codec {
public:
    // Takes over `state`, which the destructor destroys.
    Codec(void* state, const SoundDataInfo& info, int quality) : state_(state), info_(info)
    {
        speex_bits_init(&bits_);
        frameSize_ = control(SPEEX_GET_FRAME_SIZE);
        control(SPEEX_SET_COMPLEXITY, COMPLEXITY);
        control(SPEEX_SET_SAMPLING_RATE, info.sampleRate);
        if (quality >= 0)
            control(SPEEX_SET_QUALITY, quality);
        control(SPEEX_SET_HIGHPASS, 1);
        lookahead_ = control(SPEEX_GET_LOOKAHEAD);
    }

    // A copy would destroy the same encoder state a second time.
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    ~Codec()
    {
        speex_bits_destroy(&bits_);
        speex_encoder_destroy(state_);
    }

    [[nodiscard]] int frameSize() const { return frameSize_; }
    [[nodiscard]] int lookahead() const { return lookahead_; }
    [[nodiscard]] size_t frameBytes() const
    {
        // For 16-bit sound at 16 kHz this is 320 * 1 * 2 = 640 bytes.
        return static_cast<size_t>(frameSize_) * info_.channels * info_.bytesPerSample;
    }

    /// The packet is valid until the next call.
    IO::ByteSpan encode(IO::ByteSpan frame)
    {
        // The frame must be exactly frameBytes() long: the library reads frameSize_ samples, and
        // the array is not cleared beforehand.
        std::array<spx_int16_t, MAX_FRAME_SAMPLES> samples;
        const size_t count = frame.size() / static_cast<size_t>(info_.bytesPerSample);
        // Signed 8-bit samples are scaled up to 16 bits: the byte 0xC0 becomes 0xC000, which is
        // -16384.
        for (size_t i = 0; i < count; ++i)
            samples[i] = info_.bytesPerSample == 2 ? sample16(frame, i) : static_cast<int16_t>(frame[i] << 8);

        // Without the reset the packet would also carry the bits of earlier frames.
        speex_bits_reset(&bits_);
        speex_encode_int(state_, samples.data(), &bits_);
        // Marks the end of the frames and fills up the last byte, so a decoder does not take
        // padding for another frame.
        speex_bits_insert_terminator(&bits_);
        const int size = speex_bits_write(&bits_, packet_.data(), MAX_PACKET_BYTES);
        return IO::asBytes({packet_.data(), static_cast<size_t>(size)});
    }

private:
    // Serves both kinds of request: a "set" reads `value` through the pointer, a "get" overwrites
    // it, and the result is returned either way.
    spx_int32_t control(int request, spx_int32_t value = 0)
    {
        speex_encoder_ctl(state_, request, &value);
        return value;
    }

    void* state_;
    SoundDataInfo info_;
    SpeexBits bits_{};
    int frameSize_ = 0;
    int lookahead_ = 0;
    std::array<char, MAX_PACKET_BYTES> packet_{};
};

/// If the library cannot set its stream up, it refuses every packet and no page comes out.
class OggSpeexEncoder::Pages {
public:
    // The shift keeps 31 bits, so the random serial number of the stream is never negative as an
    // int.
    Pages() { ogg_stream_init(&stream_, static_cast<int>(std::random_device()() >> 1)); }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    ~Pages() { ogg_stream_clear(&stream_); }

    void add(IO::ByteSpan bytes, int64_t granulePosition)
    {
        // The cast is harmless because ogg_stream_packetin() copies the bytes, which also lets the
        // codec reuse its packet buffer. Only packet 0 is marked as the beginning of the stream.
        ogg_packet packet{.packet = const_cast<unsigned char*>(bytes.data()),
                          .bytes = static_cast<long>(bytes.size()),
                          .b_o_s = packetNumber_ == 0,
                          .e_o_s = 0,
                          .granulepos = granulePosition,
                          .packetno = packetNumber_};
        ogg_stream_packetin(&stream_, &packet);
        ++packetNumber_;
    }

    void emitFull(int fillBytes)
    {
        // A page points into memory of the stream, so it is copied out before the next one is
        // requested.
        for (ogg_page page; ogg_stream_pageout_fill(&stream_, &page, fillBytes) != 0;)
            emit(page);
    }

    void emitAll()
    {
        for (ogg_page page; ogg_stream_flush(&stream_, &page) != 0;)
            emit(page);
    }

    IO::Bytes take(size_t size)
    {
        // The size is clamped before the cast, so Encoder::ALL works: with 100 bytes ready it
        // takes 100.
        const auto end = output_.begin() + static_cast<ptrdiff_t>(std::min(size, output_.size()));
        IO::Bytes taken(output_.begin(), end);
        output_.erase(output_.begin(), end);
        return taken;
    }

private:
    void emit(const ogg_page& page)
    {
        output_.insert(output_.end(), page.header, page.header + page.header_len);
        output_.insert(output_.end(), page.body, page.body + page.body_len);
    }

    ogg_stream_state stream_{};
    int64_t packetNumber_ = 0;
    IO::Bytes output_;
};

OggSpeexEncoder::OggSpeexEncoder(const SoundDataInfo& info, int quality, int pageFillBytes)
    : info_(info)
    , pageFillBytes_(pageFillBytes)
    , pages_(std::make_unique<Pages>())
{
    const SpeexMode* mode = modeFor(info);
    if (!mode)
        return;
    Logger::log(Logger::LEVEL_INFO, "Encoding %d Hz audio using %s mode\n", info.sampleRate, mode->modeName);
    // A failed init leaves codec_ null as well, with the same effect as an unsupported format.
    if (void* state = speex_encoder_init(mode)) {
        codec_ = std::make_unique<Codec>(state, info, quality);
        writeHeader();
    }
}

OggSpeexEncoder::~OggSpeexEncoder() = default;

void OggSpeexEncoder::writeHeader()
{
    for (const IO::Bytes& packet : {headerPacket(info_), commentPacket()}) {
        pages_->add(packet, 0);
        // Flushing after each packet gives each header a page of its own, apart from the sound, as
        // Ogg Speex demands.
        pages_->emitAll();
    }
}

void OggSpeexEncoder::write(const SoundDataBuffer& block)
{
    if (!codec_)
        return;
    pending_.insert(pending_.end(), block.data.begin(), block.data.end());

    const size_t frameBytes = codec_->frameBytes();
    // Views pending_, which must not change until the loop is done. With frames of 640 bytes, 3300
    // pending bytes give five packets and leave 100 for the next call.
    IO::ByteSpan rest = pending_;
    for (; rest.size() >= frameBytes; rest = rest.subspan(frameBytes)) {
        totalSamples_ += codec_->frameSize();
        // The position counts the samples through this frame, less the encoder's delay: after
        // three frames of 320 samples it is 960 minus the lookahead.
        pages_->add(codec_->encode(rest.first(frameBytes)), totalSamples_ - codec_->lookahead());
        pages_->emitFull(pageFillBytes_);
    }
    pending_.erase(pending_.begin(), pending_.end() - std::ssize(rest));
}

SoundDataBuffer OggSpeexEncoder::read(size_t size)
{
    // The number of samples stays -1, because a run of bytes may begin or end in the middle of a
    // page.
    return {{SoundDataInfo::OGG_SPEEX, info_.channels, info_.sampleRate, info_.bytesPerSample}, pages_->take(size)};
}

void OggSpeexEncoder::closeWrite()
{
    pages_->emitAll();
}

} // namespace Sound
