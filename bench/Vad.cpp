/*
 * Times the speech detector against the floor's own work, on one utterance and on ten, after
 * checking that its answers follow the speech. Each pass of `detect` starts a new detector, so
 * nothing heard in one pass colours the next, and feeds it the blocks in order. The check and the
 * timing share that path and differ only in the callback.
 */
#include "bench/SpeechFloor.h"
#include "dictova/vad/VoiceActivityDetector.h"

#include <stdexcept>
#include <utility>

int main()
{
    constexpr double TARGET = 0.1;
    constexpr double BLOCKS_PER_SECOND = 10;
    const Bench::SpeechFloor once;
    for (const auto& [name, utterances] : {std::pair{"vad", 1}, {"vad-tenfold", 10}}) {
        const Bench::SpeechFloor floor = once.repeated(utterances);
        const auto detect = [&](const auto& onBlock) {
            const auto vad = Dictova::VoiceActivityDetector::create("");
            vad->setSoundDataInfo(floor.blocks.front().info);
            vad->start();
            for (const auto& block : floor.blocks) {
                vad->process(block);
                onBlock(vad->isSpeech());
            }
        };

        // Silent through the lead-in, speaking in the middle of the first speech, and silent at the end of the last
        // pause.
        const auto leadIn = static_cast<size_t>(Testing::LEAD_IN_SECONDS * BLOCKS_PER_SECOND) - 1;
        // `leadIn` is the index of the last block before the speech: a lead-in of 2 seconds would
        // give 2 * 10 - 1 = 19.
        std::vector<bool> heard;
        detect([&](bool speech) { heard.push_back(speech); });
        if (heard[leadIn] || !heard[floor.blocksPerUtterance / 2] || heard.back())
            throw std::runtime_error("the detector does not follow the speech");
        Bench::report(name,
                      Bench::ratioOf([&] { detect([](bool speech) { benchmark::DoNotOptimize(speech); }); }, floor,
                                     utterances > 1 ? 5 : 15),
                      TARGET);
    }
}
