/*
 * Cuts synthetic speech into blocks of equal size once, then encodes all of them anew at each
 * call, so the object itself can be passed as the floor of a ratio. Each call makes and frees its
 * own encoder and stream, and leaves the blocks as they were, so rounds do not affect one another.
 * The blocks are public so that an engine can be fed the same sound.
 */
#pragma once

#include "bench/Ratio.h"
#include "dictova/sound/SoundData.h"
#include "tests/support/Voice.h"

#include <ogg/ogg.h>
#include <speex/speex.h>

#include <array>
#include <cstring>
#include <vector>

namespace Bench {

/// Thirty seconds of speech and pauses, and the floor of the speech benchmarks: Speex encoding them into packets, and
/// Ogg putting the packets into pages, which is the least that gives a stream that a server can read.
class SpeechFloor {
public:
    static constexpr int RATE = 16000;
    static constexpr int QUALITY = 8;
    static constexpr int MAX_PACKET_BYTES = 2000;

    SpeechFloor()
    {
        constexpr double SPEECH_SECONDS = 23.2;
        constexpr double NOISE_LEVEL = 100;
        // 16000 / 10 samples of two bytes are 3200 bytes, which is five whole frames of 320
        // samples.
        constexpr ptrdiff_t BLOCK_BYTES = RATE / 10 * 2;

        const Testing::Host host(Testing::Host::Start::MANUAL, Testing::Host::Checks::OFF);
        const std::vector<uint8_t> pcm = Testing::utterance(RATE, SPEECH_SECONDS, NOISE_LEVEL);
        // Compares the distance left, so the iterator never passes the end; a remainder shorter
        // than a block is dropped.
        for (auto at = pcm.begin(); pcm.end() - at >= BLOCK_BYTES; at += BLOCK_BYTES)
            blocks.push_back(Sound::SoundDataBuffer::mono16(RATE, {at, at + BLOCK_BYTES}));
        blocksPerUtterance = blocks.size();
    }

    /// The same speech and pauses, said some times over.
    [[nodiscard]] SpeechFloor repeated(int utterances) const
    {
        // The copy already holds one utterance, so 10 appends nine more, and blocksPerUtterance
        // keeps the count of a single one.
        SpeechFloor longer(*this);
        for (int more = 1; more < utterances; ++more)
            longer.blocks.insert(longer.blocks.end(), blocks.begin(), blocks.end());
        return longer;
    }

    void operator()() const
    {
        void* state = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
        for (auto [request, value] : {std::pair{SPEEX_SET_COMPLEXITY, 3}, {SPEEX_SET_QUALITY, QUALITY}})
            speex_encoder_ctl(state, request, &value);
        SpeexBits bits;
        speex_bits_init(&bits);
        ogg_stream_state pages;
        ogg_stream_init(&pages, 1);
        ogg_page page;
        std::vector<unsigned char> stream;
        // A page points into memory of the Ogg stream that later calls reuse, so its bytes are
        // copied out at once.
        const auto keep = [&] {
            stream.insert(stream.end(), page.header, page.header + page.header_len);
            stream.insert(stream.end(), page.body, page.body + page.body_len);
        };

        int16_t frame[RATE / 50];
        std::array<unsigned char, MAX_PACKET_BYTES> packet{};
        ogg_int64_t packetNumber = 0;
        for (const Sound::SoundDataBuffer& block : blocks) {
            for (size_t at = 0; at < block.data.size(); at += sizeof frame) {
                // Speex may overwrite the samples it is given, so it gets a copy. The copy takes a
                // full 640 bytes, which relies on blocks that hold whole frames.
                std::memcpy(frame, &block.data[at], sizeof frame);
                speex_bits_reset(&bits);
                speex_encode_int(state, frame, &bits);
                speex_bits_insert_terminator(&bits);
                // One packet carries one frame. The position counts the samples up to the end of
                // the packet: 320 for the first, 1600 for the fifth.
                ogg_packet out{.packet = packet.data(),
                               .bytes = speex_bits_write(&bits, reinterpret_cast<char*>(packet.data()),
                                                         static_cast<int>(packet.size())),
                               .b_o_s = packetNumber == 0,
                               .e_o_s = 0,
                               .granulepos = (packetNumber + 1) * (RATE / 50),
                               .packetno = packetNumber};
                ++packetNumber;
                // Ogg copies the packet's bytes, so the same buffer serves the next frame.
                ogg_stream_packetin(&pages, &out);
                while (ogg_stream_pageout(&pages, &page) != 0)
                    keep();
            }
        }
        // pageout holds packets back until they fill a page; the flush forces out the rest,
        // without which the end of the speech would be missing.
        while (ogg_stream_flush(&pages, &page) != 0)
            keep();
        benchmark::DoNotOptimize(stream.data());
        ogg_stream_clear(&pages);
        speex_bits_destroy(&bits);
        speex_encoder_destroy(state);
    }

    /// A tenth of a second each, as the recorder delivers them.
    std::vector<Sound::SoundDataBuffer> blocks;
    size_t blocksPerUtterance = 0;
};

} // namespace Bench
