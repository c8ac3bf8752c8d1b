#include "bench/SpeechFloor.h"
#include "dictova/vad/VoiceActivityDetector.h"

int main()
{
    const Bench::SpeechFloor floor;
    const auto detect = [&] {
        const auto vad = Dictova::VoiceActivityDetector::create("");
        vad->setSoundDataInfo(floor.blocks.front().info);
        vad->start();
        for (const auto& block : floor.blocks) {
            vad->process(block);
            benchmark::DoNotOptimize(vad->isSpeech());
        }
    };
    Bench::report("vad", Bench::ratioOf(detect, floor), 0.1);
}
