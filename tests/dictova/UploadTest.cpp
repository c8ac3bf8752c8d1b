/*
 * Follows recorded sound through the Ogg Speex encoder and the multipart upload, and judges it by
 * taking the result apart again with libogg and libspeex. The first tests drive the encoders
 * alone. The UploadTest fixture starts whole recognizers against a test service, with a played
 * utterance as the microphone. A test sets the shared settings, starts a recognizer, lets the
 * microphone run and then looks at the request body and at the endings that the listener has
 * collected.
 */
#include "common/src/io/Bytes.h"
#include "dictova/Dictova.h"
#include "dictova/server/ParallelEncoder.h"
#include "dictova/server/VorlatRecognizer.h"
#include "dictova/sound/OggSpeexEncoder.h"
#include "dictova/sound/TestRecorder.h"
#include "pal/AL/Capture.h"
#include "pal/http/HttpRequest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PythonForms.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/Voice.h"

#include <gmock/gmock.h>
#include <ogg/ogg.h>
#include <speex/speex.h>
#include <speex/speex_header.h>

#include <cmath>
#include <numeric>
#include <optional>

namespace Dictova {
namespace {

using namespace std::chrono_literals;
using Sound::SoundDataBuffer;
using Testing::callHost;
using testing::ElementsAre;

// Returns the packets of a single logical stream in order. Reading stops when no further page can
// be taken out, so bytes after the last page do no harm.
std::vector<std::string> packetsOf(std::string_view stream)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The buffer belongs to the sync state; the bytes count as input only once ogg_sync_wrote has
    // been told their number.
    stream.copy(ogg_sync_buffer(&sync, std::ssize(stream)), stream.size());
    ogg_sync_wrote(&sync, std::ssize(stream));

    // Zeroed, so that clearing it at the end is harmless even if no first page ever initialised
    // it.
    ogg_stream_state state{};
    std::vector<std::string> packets;
    for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
        // The stream state accepts pages of one serial number, which is known only from the page
        // that begins the stream.
        if (ogg_page_bos(&page))
            ogg_stream_init(&state, ogg_page_serialno(&page));
        ogg_stream_pagein(&state, &page);
        // A packet points into memory of the stream state, so its bytes are copied before the next
        // page goes in.
        for (ogg_packet packet; ogg_stream_packetout(&state, &packet) == 1;)
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    ogg_stream_clear(&state);
    ogg_sync_clear(&sync);
    return packets;
}

/// Goes by the stream's own header, as a gateway would.
std::vector<int16_t> decode(std::string_view stream)
{
    std::vector<std::string> packets = packetsOf(stream);
    // The library allocates this header, and it must stay alive until the loop below is done with
    // its frame size.
    SpeexHeader* header = speex_packet_to_header(packets.at(0).data(), static_cast<int>(packets[0].size()));
    void* decoder = speex_decoder_init(speex_lib_get_mode(header->mode));
    SpeexBits bits;
    speex_bits_init(&bits);

    std::vector<int16_t> samples;
    // The first two packets are the Speex header and the comment, not sound. There must be at
    // least these two.
    for (const std::string& packet : std::span(packets).subspan(2)) {
        // Each packet is taken as one frame: the vector grows by a frame, and the decoder writes
        // into that new tail.
        samples.resize(samples.size() + static_cast<size_t>(header->frame_size));
        speex_bits_read_from(&bits, packet.data(), static_cast<int>(packet.size()));
        EXPECT_EQ(speex_decode_int(decoder, &bits, &samples.end()[-header->frame_size]), 0);
    }
    speex_bits_destroy(&bits);
    speex_decoder_destroy(decoder);
    speex_header_free(header);
    return samples;
}

// The root mean square of the samples. An empty span gives 0/0, a NaN, with which comparisons in
// both directions fail.
double loudnessOf(std::span<const int16_t> samples)
{
    const double energy =
        std::accumulate(samples.begin(), samples.end(), 0.0, [](double sum, double x) { return sum + x * x; });
    return std::sqrt(energy / static_cast<double>(samples.size()));
}

TEST(OggSpeexEncoder, GivesTwoHeaderPagesAndThenAPacketForEachWholeFrame)
{
    for (const auto& [rate, packetBytes] : {std::pair{8000, 38}, {16000, 70}, {32000, 74}}) {
        Sound::OggSpeexEncoder encoder(Sound::SoundDataInfo::mono16(rate), 8);
        // The headers can be read before any sound is written, and in pieces: ten bytes now and
        // the rest below have to join into valid pages.
        std::string stream(IO::asText(encoder.read(10).data));
        EXPECT_EQ(stream.size(), 10);
        stream += IO::asText(encoder.read(Sound::Encoder::ALL).data);
        // The comment packet ends with its one entry: the length 19 in four bytes, lowest first,
        // and the 19 characters of the title. The size 23 is given because the literal contains
        // zero bytes.
        EXPECT_THAT(packetsOf(stream),
                    ElementsAre(testing::StartsWith("Speex   "),
                                testing::EndsWith(std::string("\x13\0\0\0title=Speech Record", 23))));

        // Three times one and a quarter frames.
        for (int i = 0; i < 3; ++i)
            encoder.write(SoundDataBuffer::mono16(rate, IO::Bytes(static_cast<size_t>(rate) / 20)));
        // At 16000 Hz the three blocks hold 1200 samples. They fill three frames of 320, and the
        // 240 samples left over when writing closes give no packet.
        encoder.closeWrite();
        // The headers read earlier go in front again, since the packets cannot be found without
        // the page that begins the stream.
        const auto packets = packetsOf(stream + std::string(IO::asText(encoder.read(Sound::Encoder::ALL).data)));
        EXPECT_EQ(packets.size(), 2 + 3);
        EXPECT_EQ(packets.back().size(), packetBytes);
    }

    const Sound::SoundDataInfo unsupported[] = {
        Sound::SoundDataInfo::mono16(44100),
        {.channels = 2, .sampleRate = 16000, .bytesPerSample = 2},
        {.channels = 0, .sampleRate = 16000, .bytesPerSample = 2},
    };
    // For a format it cannot encode, the encoder takes the sound without complaint and gives
    // nothing at all, not even the headers.
    for (const Sound::SoundDataInfo& info : unsupported) {
        SCOPED_TRACE(std::to_string(info.channels) + " channels at " + std::to_string(info.sampleRate));
        Sound::OggSpeexEncoder encoder(info, 8);
        encoder.write({info, IO::Bytes(10000)});
        encoder.closeWrite();
        EXPECT_TRUE(encoder.read(Sound::Encoder::ALL).data.empty());
    }
}

TEST(ParallelEncoder, WithoutACallbackClosesQuietly)
{
    ParallelEncoder encoder(vboost::make_shared<Sound::OggSpeexEncoder>(Sound::SoundDataInfo::mono16(16000), 8),
                            ParallelEncoder::Callback());
    EXPECT_NO_THROW(encoder.closeWrite());
}

class ParallelEncoders : public Testing::HostTest {};

TEST_F(ParallelEncoders, ACancelBetweenBlocksStopsNothing)
{
    // Declared before the encoder and so destroyed after it, because the callback refers to it.
    std::vector<Sound::SoundDataBuffer::SharedPtr> streams;
    ParallelEncoder encoder(vboost::make_shared<Sound::OggSpeexEncoder>(Sound::SoundDataInfo::mono16(16000), 8),
                            [&](Sound::SoundDataBuffer::SharedPtr stream) { streams.push_back(std::move(stream)); });
    // Nothing is being written at this moment, so the cancel has nothing to stop, and the block
    // that follows must still be encoded and delivered.
    encoder.cancel();
    encoder.write(vboost::make_shared<SoundDataBuffer>(SoundDataBuffer::mono16(16000, IO::Bytes(6400))));
    encoder.closeWrite();
    ASSERT_TRUE(runUntil([&] { return !streams.empty(); }));
    // The two header packets and ten frames of 20 ms.
    EXPECT_THAT(packetsOf(IO::asText(streams[0]->data)), testing::SizeIs(12));
}

// Listens to a recognizer or directly to a recorder, and keeps what the tests compare: the endings
// in the order they came, and the raw sound of a recorder.
struct Listener final : RecognizerListener, Sound::RecorderListener {
    void onRecordingBegin(Recognizer*) override {}
    void onSpeakingBegin(Recognizer*) override {}
    void onRecordingDone(Recognizer*) override {}
    void onBufferReceived(Recognizer*, const SoundDataBuffer&) override {}
    void onPowerChanged(Recognizer*, float) override {}
    void onResults(Recognizer*, const Recognition&) override { endings.emplace_back("results"); }
    void onError(Recognizer*, SpeechError error) override { endings.emplace_back(getErrorString(error)); }

    void onRecorderDataReceived(Sound::Recorder*, const SoundDataBuffer::SharedPtr& block) override
    {
        sound += IO::asText(block->data);
    }
    void onRecorderError(Sound::Recorder*) override { endings.emplace_back("recorder"); }

    // Holds "results", the name of an error or "recorder". Tests that run several rounds empty it
    // in between, or the wait of the next round would end at once.
    std::vector<std::string> endings;
    std::string sound;
};

class UploadTest : public Testing::ServiceTest {
public:
    UploadTest()
    {
        stopClock();
        resume();
        settings.url = service.url("voice");
        settings.uuid = "7";
        settings.soundFormat = DictovaSettings::SOUND_FORMAT_SPEEX;
        callHost("phone/Microphone", "play", "([B)V",
                 Jni::newArray(kdGetJNIEnvVRL(), Testing::utterance(16000, 1, 30)));
    }

    // The recognizer is created under the settings in force at this moment, so a test changes them
    // before it calls this.
    vboost::shared_ptr<Recognizer> startRecognizer()
    {
        auto recognizer = Dictova::getInstance()->createRecognizer(listener, {});
        recognizer->start();
        return recognizer;
    }

    // A reference to the settings of the singleton itself, so that what a test assigns reaches the
    // recognizers. It is bound before the constructor's body uses it.
    DictovaSettings& settings = Dictova::getInstance()->settings;
    vboost::shared_ptr<Listener> listener = vboost::make_shared<Listener>();
};

TEST_F(UploadTest, WholeOrStreamedItDecodesToTheRecordedSound)
{
    for (const char* path : {"voice/asrgw", "voice/asrgw_chunked"}) {
        const Pal::Nanoseconds start = Pal::now();
        const auto recognizer = startRecognizer();
        callHost("phone/Microphone", "recordToTheEnd", "()V");
        const double recordedSeconds = std::chrono::duration<double>(Pal::now() - start).count();
        ASSERT_TRUE(runUntil([&] { return !listener->endings.empty(); }));
        // The exchange also empties the list for the second round.
        EXPECT_THAT(std::exchange(listener->endings, {}), ElementsAre("results"));

        const std::string body = service.requests(path).at(0).body;
        // The sound is a part of a multipart body and begins at the first Ogg page. The closing
        // boundary behind it gives no further page.
        const std::vector<int16_t> samples = decode(body.substr(body.find("OggS")));
        EXPECT_NEAR(static_cast<double>(samples.size()) / 16000, recordedSeconds, 0.11);
        // The first 12000 samples are 0.75 s before the speech, the later range is one second
        // within it. This shows that the sound itself survived, not just its length.
        EXPECT_LT(loudnessOf(std::span(samples).first(12000)), 60);
        EXPECT_GT(loudnessOf(std::span(samples).subspan(13000, 16000)), 2000);
        // The first round uploads the whole sound at once; from here on it is streamed, which goes
        // to the second path.
        settings.streaming = true;
    }
}

TEST_F(UploadTest, WholeOrStreamedAUuidThatHoldsTheBoundaryAddsNoField)
{
    const std::string boundary = Network::HttpRequest::MultipartBuilder::DEFAULT_BOUNDARY;
    // Copied into the body as it stands, this value would end its own part and open another one
    // named oauth_token.
    settings.uuid = "7\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"oauth_token\"\r\n\r\nforged";
    for (const char* path : {"voice/asrgw", "voice/asrgw_chunked"}) {
        SCOPED_TRACE(path);
        // A real gateway would refuse a form without the uuid; what matters here is what the form holds.
        service.answer(path, "");
        const Testing::LogCapture log;
        const auto recognizer = startRecognizer();
        callHost("phone/Microphone", "recordToTheEnd", "()V");
        ASSERT_TRUE(runUntil([&] { return !listener->endings.empty(); }));
        listener->endings.clear();

        // The uuid is missing from the list as well: the whole field is left out and the rest of
        // the form is still sent.
        EXPECT_THAT(Testing::formFieldsReadByPython(boundary, service.requests(path).at(0).body),
                    ElementsAre("lang", "topic", "myll", "centerll", "Content-Type", "audio"));
        EXPECT_TRUE(log.contains("uuid holds the boundary")) << log.text();
        settings.streaming = true;
    }
}

// The host's HTTP client reads no answer before the body is complete, so the answer is handed in here.
TEST_F(UploadTest, AnAnswerInTheMiddleOfAStreamEndsTheRecording)
{
    settings.streaming = true;
    // The cast is unchecked and relies on these settings giving a VorlatRecognizer. The test needs
    // that type to hand in sound and results itself.
    const auto recognizer = vboost::static_pointer_cast<VorlatRecognizer>(startRecognizer());
    const auto block = vboost::make_shared<SoundDataBuffer>(SoundDataBuffer::mono16(16000, IO::Bytes(3200)));
    recognizer->onRecorderDataReceived(nullptr, block);
    recognizer->onProtocolResults(vboost::make_shared<RecognitionResults>());
    EXPECT_FALSE(callHost<bool>("phone/Microphone", "isOpen", "()Z"));

    // A late block, a stop and half a minute for any time limit must not add a second ending after
    // the results.
    recognizer->onRecorderDataReceived(nullptr, block);
    recognizer->stop();
    advance(30s);
    EXPECT_THAT(listener->endings, ElementsAre("results"));
}

TEST_F(UploadTest, TheCaptureSessionIsCurrentForAsLongAsTheRecognizerRecords)
{
    namespace Audio = Pal::Audio;
    // Gives no value when no session is current, which the test expects once a recognizer has
    // finished or been cancelled.
    const auto currentMode = []() -> std::optional<Audio::CaptureMode> {
        if (const Audio::CaptureSession* session = Audio::alGetCurrentCaptureSessionVRL())
            return Audio::alGetCaptureSessionModeVRL(session);
        return std::nullopt;
    };
    auto recognizer = startRecognizer();
    advance(300ms);
    EXPECT_EQ(currentMode(), Audio::CaptureMode::VOICE_RECOGNITION);
    callHost("phone/Microphone", "recordToTheEnd", "()V");
    ASSERT_TRUE(runUntil([&] { return !listener->endings.empty(); }));
    EXPECT_EQ(currentMode(), std::nullopt);

    settings.sessionMode = DictovaSettings::SESSION_MODE_GENERAL;
    // The variable lets go of the first recognizer only after the second has started, so the end
    // of the first must not take the new session away.
    recognizer = startRecognizer();
    advance(300ms);
    EXPECT_EQ(currentMode(), Audio::CaptureMode::MICROPHONE);
    recognizer->cancel();
    EXPECT_EQ(currentMode(), std::nullopt);
}

TEST_F(UploadTest, SilenceEndsAfterFiveSecondsWhereverTheWallClockIsSet)
{
    callHost("phone/Microphone", "play", "([B)V", Jni::newArray(kdGetJNIEnvVRL(), std::vector<uint8_t>{}));
    const Pal::Nanoseconds start = Pal::monotonicNow();
    const auto recognizer = startRecognizer();
    // The wall clock goes back an hour during the recording. A limit measured by it would come an
    // hour late, so the test measures by the monotonic clock too.
    stepWallClock(-1h);
    callHost("phone/Microphone", "recordToTheEnd", "()V");
    EXPECT_THAT(listener->endings, ElementsAre("ErrorNoVoice"));
    // The limit is looked at with each block of 100 ms.
    EXPECT_GE(Pal::monotonicNow() - start, 5s);
    EXPECT_LE(Pal::monotonicNow() - start, 5.1s);
}

TEST_F(UploadTest, TheTestRecorderPlaysItsFileAndThenSilence)
{
    const auto path = folder() / "test.pcm";
    TestRecorder recorder(path);
    recorder.listeners.add(listener);
    // The file does not exist yet, which is reported as a recorder error. The same recorder can be
    // started again once it does.
    recorder.startRecording();
    EXPECT_THAT(listener->endings, ElementsAre("recorder"));

    // The temporary stream is closed at the end of this statement, so the recorder finds the
    // complete file.
    std::ofstream(path) << std::string(3000, 'x');
    recorder.startRecording();
    advance(600ms);
    // After the 3000 bytes of the file the sound goes on with zeros, here up to 6400 bytes; it
    // neither stops nor plays the file again.
    EXPECT_EQ(listener->sound, std::string(3000, 'x') + std::string(3400, '\0'));
}

} // namespace
} // namespace Dictova
