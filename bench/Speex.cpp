/*
 * Encodes the floor's own blocks with the engine at the same quality, and measures it against the
 * floor at one and at ten utterances. Before each timing, the engine's stream is decoded and its
 * frames are counted, so an encoder that drops sound cannot pass as a fast one.
 */
#include "bench/SpeechFloor.h"
#include "dictova/sound/OggSpeexEncoder.h"

#include <ogg/ogg.h>

#include <stdexcept>
#include <utility>

namespace {

/// The Speex frames in an Ogg stream, each decoded by libspeex; throws unless there are the two headers and then only
/// frames that decode.
size_t decodedFrames(const Sound::SoundDataBuffer& stream)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole stream goes in at once, so a page request that finds no more data means the end.
    char* space = ogg_sync_buffer(&sync, static_cast<long>(stream.data.size()));
    std::copy(stream.data.begin(), stream.data.end(), space);
    ogg_sync_wrote(&sync, static_cast<long>(stream.data.size()));

    void* decoder = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
    SpeexBits bits;
    speex_bits_init(&bits);
    int16_t frame[Bench::SpeechFloor::RATE / 50];
    ogg_stream_state packets;
    ogg_page page;
    ogg_packet packet;
    size_t seen = 0;
    bool sound = true;
    for (bool first = true; ogg_sync_pageout(&sync, &page) == 1; first = false) {
        // The stream state needs the serial number, which is known only once the first page is
        // there.
        if (first)
            ogg_stream_init(&packets, ogg_page_serialno(&page));
        ogg_stream_pagein(&packets, &page);
        while (ogg_stream_packetout(&packets, &packet) == 1) {
            // The two headers are counted but not decoded, so the first sound packet is the third,
            // and the result takes 2 off again.
            if (seen++ < 2)
                continue;
            speex_bits_read_from(&bits, reinterpret_cast<char*>(packet.packet), static_cast<int>(packet.bytes));
            // After one failure no more frames are decoded, but the packets are still counted.
            sound = sound && speex_decode_int(decoder, &bits, frame) == 0;
        }
    }
    ogg_stream_clear(&packets);
    speex_bits_destroy(&bits);
    speex_decoder_destroy(decoder);
    ogg_sync_clear(&sync);
    if (!sound || seen < 2)
        throw std::runtime_error("the encoder's stream does not decode");
    return seen - 2;
}

} // namespace

int main()
{
    constexpr double TARGET = 1.1;
    const Bench::SpeechFloor once;
    for (const auto& [name, utterances] : {std::pair{"speex", 1}, {"speex-tenfold", 10}}) {
        const Bench::SpeechFloor floor = once.repeated(utterances);
        // Builds a new encoder each time, as the floor does, and reads only after closeWrite().
        const auto encode = [&] {
            Sound::OggSpeexEncoder encoder(floor.blocks.front().info, Bench::SpeechFloor::QUALITY);
            for (const auto& block : floor.blocks)
                encoder.write(block);
            encoder.closeWrite();
            return encoder.read(Sound::Encoder::ALL);
        };
        size_t samples = 0;
        for (const auto& block : floor.blocks)
            samples += block.data.size() / 2;
        // A block of 1600 samples must come back as 5 frames.
        if (decodedFrames(encode()) != samples / (Bench::SpeechFloor::RATE / 50))
            throw std::runtime_error("the encoder lost frames");
        Bench::report(name, Bench::ratioOf([&] { benchmark::DoNotOptimize(encode()); }, floor, utterances > 1 ? 5 : 15),
                      TARGET);
    }
}
