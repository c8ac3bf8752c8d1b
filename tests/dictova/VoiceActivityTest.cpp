/*
 * Tests voice detection from the whole down to its parts. Synthetic utterances go through a
 * complete detector in blocks, as changesIn does it, and the times at which its verdict changes
 * are compared. The C core is then called directly for its return codes, the windows of
 * BufferedVAD are fed with marked frames whose verdict is known, and the power estimator gets
 * blocks of constant value.
 */
#include "dictova/vad/BufferedVAD.h"
#include "dictova/vad/VadCore.h"
#include "dictova/vad/VoicePowerEstimator.h"
#include "tests/support/HostTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Voice.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Dictova {
namespace {

using Bytes = std::vector<uint8_t>;
using Sound::SoundDataBuffer;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

using VoiceActivityTest = Testing::HostTest;

/// The times, in seconds, at which speech begins and ends, when the sound comes as it does from the recognizer.
std::vector<double> changesIn(const Bytes& pcm, int rate, std::string_view settings = "")
{
    const auto vad = VoiceActivityDetector::create(settings);
    vad->setSoundDataInfo(Sound::SoundDataInfo::mono16(rate));
    vad->start();

    std::vector<double> changes;
    // A tenth of a second in 16-bit samples, 3200 bytes at 16000 Hz. An incomplete block at the
    // end is not fed.
    const ptrdiff_t blockBytes = rate / 10 * 2;
    for (int tenths = 1; tenths * blockBytes <= std::ssize(pcm); ++tenths) {
        const auto end = pcm.begin() + tenths * blockBytes;
        const auto block = SoundDataBuffer::mono16(rate, {end - blockBytes, end});
        // A block counts as leading noise only if it ends within that period; one that reaches
        // beyond it is examined for speech.
        if (tenths * 100 <= vad->getLeadingNoiseMS())
            vad->processNoise(block);
        else
            vad->process(block);
        // An odd number of changes means that speech is going on. Begins and ends therefore
        // alternate, and each time is the end of the block that brought the change.
        if (vad->isSpeech() != (changes.size() % 2 == 1))
            changes.push_back(tenths / 10.0);
    }
    return changes;
}

TEST_F(VoiceActivityTest, SpeechIsFoundAtEveryRateAndNoiseLevelAndNoiseAloneIsNot)
{
    for (const int rate : {8000, 16000, 32000}) {
        for (const double noise : {0, 30, 300, 1000}) {
            const Bytes speech = Testing::utterance(rate, 2, noise);
            // Noise without speech is made five times as loud as the noise around the speech, and
            // must still not pass for speech.
            const Bytes noiseAlone = Testing::utterance(rate, 0, 5 * noise);
            for (const char* settings : {"", "Frame_MS = 20", "framems=30;aggressiveness=3", "aggressiveness=0"}) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, noise " << noise << ", " << settings);
                // One pair of ranges has to fit all 48 combinations of rate, noise and settings.
                EXPECT_THAT(changesIn(speech, rate, settings),
                            ElementsAre(DoubleNear(1.2, 0.21), DoubleNear(3.65, 0.26)));
                EXPECT_THAT(changesIn(noiseAlone, rate, settings), IsEmpty());
            }
        }
    }
}

TEST_F(VoiceActivityTest, NoiseThatSetsInIsLearntWithinSeconds)
{
    Bytes pcm = Testing::utterance(16000, 0, 30);
    const Bytes louder = Testing::utterance(16000, 0, 1000);
    // The length in seconds: 16000 samples of two bytes are 32000 bytes a second.
    const double onset = static_cast<double>(pcm.size()) / 32000;
    pcm.insert(pcm.end(), louder.begin(), louder.end());
    // The louder noise is at first taken for speech. The second change shows that it has been
    // learnt, less than five seconds after it set in.
    EXPECT_THAT(changesIn(pcm, 16000), ElementsAre(testing::Gt(onset), testing::Lt(onset + 5)));
}

TEST_F(VoiceActivityTest, AbsurdSettingsKeepTheDefaultsAndAFormatThatTheCoreRefusesIsAllSpeech)
{
    const Bytes speech = Testing::utterance(16000, 1, 30);
    const Testing::LogCapture log;
    for (const char* settings :
         {"framems=0", "framems", "framems=-10", "framems=2147483647", "analyzemson=-1;analyzems=2000000000",
          "engine=other;;total=1=2", "subengine=other;verboselog=2"})
        EXPECT_EQ(changesIn(speech, 16000, settings), changesIn(speech, 16000)) << settings;
    EXPECT_TRUE(log.contains("Bad VAD parameter setting: total=1=2"));

    // The core takes frames of 10, 20 or 30 ms. With 15 ms, or at 44100 Hz, the verdict is speech
    // from 0.5 s on, and it does not end.
    EXPECT_THAT(changesIn(speech, 16000, "framems=15"), ElementsAre(0.5));
    EXPECT_THAT(changesIn(speech, 44100), ElementsAre(0.5));
    EXPECT_THAT(changesIn(speech, 16000, "individual=32767;total=32767"), IsEmpty());
    EXPECT_THAT(changesIn(speech, 16000, "analyzemson=9"), IsEmpty());
    EXPECT_THAT(changesIn(speech, 16000, "engine=wrtc"), ElementsAre(0.9, DoubleNear(1.95, 0.06)));
}

TEST_F(VoiceActivityTest, TheCoreRefusesMisuseAndHearsNothingWhileNoiseIsForced)
{
    const Bytes pcm = Testing::utterance(16000, 1, 30);
    std::vector<int16_t> samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), pcm.size());
    VadInst* vad = nullptr;
    // Counts frames of 480 samples, 30 ms at 16000 Hz. The core returns 1 for speech and 0 for
    // none; a refusal would count as -1 and lower the sum.
    const auto speechFrames = [&] {
        int count = 0;
        for (size_t at = 0; at + 480 <= samples.size(); at += 480)
            count += WebRtcVad_Process(vad, 16000, &samples[at], 480);
        return count;
    };

    ASSERT_EQ(WebRtcVad_Create(&vad), 0);
    EXPECT_EQ(WebRtcVad_set_mode(vad, 1), -1) << "not initialised";
    WebRtcVad_Init(vad);
    // The modes run from 0 to 3.
    EXPECT_EQ(WebRtcVad_set_mode(vad, 4), -1);
    // 400 samples are 25 ms, which is not a frame length the core knows.
    EXPECT_EQ(WebRtcVad_Process(vad, 16000, samples.data(), 400), -1);
    EXPECT_EQ(WebRtcVad_Process(vad, 16000, nullptr, 480), -1);

    WebRtcVad_force_noise(vad, 1);
    // Setting a mode does not lift the forced noise, but initialising again does.
    WebRtcVad_set_mode(vad, 2);
    EXPECT_EQ(speechFrames(), 0);
    WebRtcVad_Init(vad);
    // 39 frames of 30 ms are 1.17 s.
    EXPECT_NEAR(speechFrames(), 39, 3) << "one second and the hangover";
    WebRtcVad_Free(vad);
}

/// A frame is ten samples at 1000 Hz, and is speech when it begins with 1.
struct MarkedFrames final : FrameVAD {
    void setParameter(const std::string&, const std::string&) override {}
    void setSoundDataInfo(const Sound::SoundDataInfo&) override {}
    void start() override {}
    void cancel() override {}
    size_t getFrameSizeInBytes() const override { return 20; }
    bool processFrame(std::span<const uint8_t> frame) override { return frame[0] == 1; }
};

TEST(BufferedVAD, BeginsAboveHalfOfItsShortWindowAndEndsBelowAQuarterOfTheLongOne)
{
    BufferedVAD vad(vboost::make_shared<MarkedFrames>());
    vad.setSoundDataInfo(Sound::SoundDataInfo::mono16(1000));
    vad.start();
    const auto speechAfter = [&](size_t frames, uint8_t mark) {
        vad.process(SoundDataBuffer::mono16(1000, Bytes(20 * frames, mark)));
        return vad.isSpeech();
    };

    // Twenty frames are just half of a window of 40, which is not enough; the next one tips it.
    EXPECT_FALSE(speechAfter(20, 1));
    EXPECT_TRUE(speechAfter(1, 1));
    EXPECT_TRUE(speechAfter(50, 0)) << "the end is not looked for in the first 500 ms";
    EXPECT_FALSE(speechAfter(1, 0));

    // 250 frames fill the long window with speech. After 75 frames of noise, 25 of the last 100
    // are speech, exactly a quarter; one more leaves 24 and ends it.
    EXPECT_TRUE(speechAfter(250, 1));
    EXPECT_TRUE(speechAfter(75, 0));
    EXPECT_FALSE(speechAfter(1, 0));
}

TEST(VoicePowerEstimator, CountsFromTheNoiseOnlyInTheGeneralMode)
{
    // 100 samples of one value, written with the low byte first.
    const auto steady = [](int16_t value) {
        Bytes pcm;
        for (int i = 0; i < 100; ++i)
            pcm.insert(pcm.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
        return SoundDataBuffer::mono16(16000, pcm);
    };
    for (const auto& [mode, power] :
         {std::pair{Sound::Recorder::MODE_GENERAL, 13.01}, {Sound::Recorder::MODE_VOICE_RECOGNITION, 43.01}}) {
        VoicePowerEstimator estimator;
        estimator.mode = mode;
        estimator.learnNoise(steady(1000));
        estimator.learnNoise(steady(-1000));
        estimator.updatePower(steady(10000));
        // The noise level is the same in both modes; only the power reported depends on the mode.
        EXPECT_NEAR(estimator.getNoiseLevel(), 15, 0.01);
        EXPECT_NEAR(estimator.getPower(), power, 0.01);
    }
}

} // namespace
} // namespace Dictova
