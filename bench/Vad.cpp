#include "bench/SpeechFloor.h"
#include "dictova/vad/VoiceActivityDetector.h"

#include <stdexcept>

int main()
{
    const Bench::SpeechFloor floor;
    const auto detect = [&](const auto& onBlock) {
        const auto vad = Dictova::VoiceActivityDetector::create("");
        vad->setSoundDataInfo(floor.blocks.front().info);
        vad->start();
        for (const auto& block : floor.blocks) {
            vad->process(block);
            onBlock(vad->isSpeech());
        }
    };

    // Silent through the lead-in, speaking in the middle of the speech, and silent again at the end of the pause after.
    constexpr double BLOCKS_PER_SECOND = 10;
    const auto leadIn = static_cast<size_t>(Testing::LEAD_IN_SECONDS * BLOCKS_PER_SECOND) - 1;
    const size_t middle = floor.blocks.size() / 2;
    std::vector<bool> heard;
    detect([&](bool speech) { heard.push_back(speech); });
    if (heard[leadIn] || !heard[middle] || heard.back())
        throw std::runtime_error("the detector does not follow the speech");
    Bench::report("vad", Bench::ratioOf([&] { detect([](bool speech) { benchmark::DoNotOptimize(speech); }); }, floor),
                  0.1);
}
