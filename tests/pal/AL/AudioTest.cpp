/*
 * Runs sound capture and playback against a phone whose microphone and speaker are Java classes,
 * which the tests feed and question through JNI. For capture, the test stops the clock and moves
 * it by hand, so it decides how much sound is due while nobody reads. For playback, it changes
 * formats and sources and polls until the speaker's track has followed. What the host classes
 * report is compared with what went in.
 */
#include "pal/AL/Capture.h"
#include "pal/AL/Playback.h"
#include "tests/support/HostTest.h"
#include "tests/support/LogCapture.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;
namespace Audio = Pal::Audio;
using Testing::callHost;
using Bytes = std::vector<uint8_t>;

using AudioTest = Testing::HostTest;

// A null name asks for the default device. The buffer holds 1000 frames, 62.5 ms at 16000 Hz,
// which the overflow test counts on. Whoever gets a device has to close it.
Audio::CaptureDevice* openMicrophone(const char* name = nullptr, int frequency = 16000)
{
    return Audio::alcCaptureOpenDevice(name, frequency, AL_FORMAT_MONO16, 1000);
}

/// As "44100 Hz, 2 x 16 bits", while the speaker's track plays.
std::string format()
{
    // Empty while no track plays, as after the device has stopped.
    return callHost<std::string>("phone/Speaker", "format", "()Ljava/lang/String;");
}

int sourceOfNextRecording()
{
    // The host is asked while the device is open. Closing it afterwards leaves the microphone free
    // for the next call and for the isOpen check.
    Audio::CaptureDevice* device = openMicrophone("Android Default");
    const int source = callHost<jint>("phone/Microphone", "source", "()I");
    Audio::alcCaptureCloseDevice(device);
    return source;
}

TEST_F(AudioTest, TheSessionChoosesTheSourceAndBadRequestsOpenNothing)
{
    Audio::CaptureSession* session = Audio::alCreateCaptureSessionVRL(Audio::CaptureMode::VOICE_RECOGNITION);
    EXPECT_EQ(sourceOfNextRecording(), 6);
    Audio::alDestroyCaptureSessionVRL(session);
    EXPECT_EQ(sourceOfNextRecording(), 1);

    // Each of these is wrong in one point: name, frequency, sample format, or output name. The
    // last check shows that no refused request left the microphone open.
    EXPECT_FALSE(openMicrophone("Line In"));
    EXPECT_FALSE(openMicrophone(nullptr, 0));
    EXPECT_FALSE(Audio::alcCaptureOpenDevice(nullptr, 16000, AL_NONE, 1000));
    EXPECT_FALSE(Audio::PlaybackDevice::open("Line Out"));
    EXPECT_FALSE(callHost<bool>("phone/Microphone", "isOpen", "()Z"));
}

TEST_F(AudioTest, CaptureLosesNothingWhileItsReaderStalls)
{
    // One second: 16000 frames of 2 bytes. The values repeat after 251 bytes, which does not
    // divide a 640-byte read, so a lost or doubled read shifts the pattern and the comparison
    // fails.
    Bytes sound(32000);
    std::generate(sound.begin(), sound.end(), [i = 0]() mutable { return static_cast<uint8_t>(++i % 251); });
    callHost("phone/Microphone", "play", "([B)V", Jni::newArray(kdGetJNIEnvVRL(), sound));
    stopClock();
    const Testing::LogCapture log;
    Audio::CaptureDevice* device = openMicrophone();
    // A stop before the start and a second start in a row must neither fail nor disturb the
    // recording.
    Audio::alcCaptureStop(device);
    Audio::alcCaptureStart(device);
    Audio::alcCaptureStart(device);

    advance(2s);
    ASSERT_TRUE(runUntil([&] { return log.contains("Capture buffer overflow"); }));
    // A read of 20 ms is 320 frames: three make 960, and a fourth would need 1280.
    EXPECT_EQ(Audio::alcGetAvailableSamplesVRL(device), 960) << "three reads of 20 ms fit into 1000 frames";

    Bytes captured;
    ASSERT_TRUE(runUntil([&] {
        // Takes at most what is there, up to 500 frames of 2 bytes. As 500 is no multiple of 320,
        // the reader's steps fall across the bounds of the reads.
        Bytes block(2 * static_cast<size_t>(std::min(Audio::alcGetAvailableSamplesVRL(device), 500)));
        Audio::alcCaptureSamples(device, block.data(), static_cast<int>(block.size() / 2));
        captured.insert(captured.end(), block.begin(), block.end());
        return captured.size() >= sound.size();
    }));
    // The last block may reach past the end of the sound.
    captured.resize(sound.size());
    EXPECT_EQ(captured, sound);

    // Above 680 frames fewer than 320 are free, so no further read fits and the count stands still
    // before the stop.
    ASSERT_TRUE(runUntil([&] { return Audio::alcGetAvailableSamplesVRL(device) > 680; }));
    const int full = Audio::alcGetAvailableSamplesVRL(device);
    Audio::alcCaptureStop(device);
    EXPECT_EQ(Audio::alcGetAvailableSamplesVRL(device), full) << "the stop must not let another read in";

    Bytes all(10000);
    // Asks for far more than the buffer can hold: everything left is taken and the count falls to
    // 0.
    Audio::alcCaptureSamples(device, all.data(), 5000);
    EXPECT_EQ(Audio::alcGetAvailableSamplesVRL(device), 0);
    Audio::alcCaptureCloseDevice(device);
}

TEST_F(AudioTest, TheTrackPlaysWideMonoAsMonoAndEverythingElseAsStereo)
{
    const std::pair<ALenum, std::string> cases[] = {
        {AL_FORMAT_MONO8, "2 x 8"},         {AL_FORMAT_STEREO8, "2 x 8"},
        {AL_FORMAT_51CHN8, "2 x 8"},        {AL_FORMAT_MONO16, "1 x 16"},
        {AL_FORMAT_MONO_FLOAT32, "1 x 16"}, {AL_FORMAT_STEREO_FLOAT32, "2 x 16"},
        {AL_FORMAT_QUAD32, "2 x 16"},       {AL_NONE, "1 x 8"},
    };
    // One device goes through all the formats, so each reset has to replace the track of the one
    // before.
    auto device = Audio::PlaybackDevice::open(nullptr);
    ASSERT_TRUE(device);
    for (const auto& [requested, played] : cases) {
        SCOPED_TRACE(requested);
        ASSERT_TRUE(device->reset(22050, requested));
        EXPECT_TRUE(runUntil([&] { return format() == "22050 Hz, " + played + " bits"; })) << format();
    }
}

TEST_F(AudioTest, OnlyAPlayingSourceReachesTheTrackAndSurroundIsFoldedToStereo)
{
    const auto played = [] {
        return Jni::toVector(kdGetJNIEnvVRL(), callHost<jbyteArray>("phone/Speaker", "sound", "()[B").get());
    };

    auto device = Audio::PlaybackDevice::open(nullptr);
    ASSERT_TRUE(device);
    ASSERT_TRUE(alcMakeContextCurrent(device->reset(44100, AL_FORMAT_51CHN16)));

    // 4410 frames are 100 ms. As 16-bit stereo they become 17640 bytes.
    std::vector<int16_t> tone(4410);
    std::generate(tone.begin(), tone.end(),
                  [i = 0]() mutable { return static_cast<int16_t>(10000 * std::sin(++i * 0.06)); });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), static_cast<ALsizei>(2 * tone.size()), 44100);
    // The one that plays comes after some that are gone and one that stays quiet.
    ALuint sources[4] = {};
    alGenSources(4, sources);
    alDeleteSources(2, sources);
    const ALuint source = sources[3];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    ASSERT_TRUE(runUntil([&] { return format() == "44100 Hz, 2 x 16 bits"; }));
    // The track is open and a buffer is attached, yet without a playing source nothing may be
    // written.
    EXPECT_TRUE(played().empty());

    alSourcePlay(source);
    ASSERT_TRUE(runUntil([&] { return played().size() >= 4 * tone.size(); }));
    device->stop();
    const Bytes sound = played();
    EXPECT_LE(sound.size(), 4 * (tone.size() + 882)) << "at most one more write of 20 ms";
    // Silence would also have the right length, so more than 4410 of the bytes must differ from
    // zero.
    EXPECT_GT(std::count_if(sound.begin(), sound.end(), [](uint8_t byte) { return byte != 0; }), std::ssize(tone));
    EXPECT_EQ(format(), "");

    // The sources go before the buffer, since OpenAL refuses to delete a buffer that a source
    // still uses. The context stays current until both are gone.
    alDeleteSources(2, &sources[2]);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
}

} // namespace
