#include "bench/SpeechFloor.h"
#include "dictova/sound/OggSpeexEncoder.h"

int main()
{
    const Bench::SpeechFloor floor;
    const auto encode = [&] {
        Sound::OggSpeexEncoder encoder(floor.blocks.front().info, Bench::SpeechFloor::QUALITY);
        for (const auto& block : floor.blocks)
            encoder.write(block);
        encoder.closeWrite();
        benchmark::DoNotOptimize(encoder.read(Sound::Encoder::ALL));
    };
    Bench::report("speex", Bench::ratioOf(encode, floor), 1.1);
}
