/*
 * Adapts the WebRTC voice detector to the frame interface: settings arrive as text pairs, start()
 * creates and configures the native instance, and each frame is copied to 16-bit samples and
 * judged. processNoise() and processFrame() work on the handle that start() fills, so they have to
 * come after it. The sound format governs both the frame size and the rate given to the core.
 * Thresholds set through setParameter() take precedence over the table that leading noise selects.
 */
#include "dictova/vad/VoiceActivityDetectorWebRTC.h"

#include "pal/core/Arithmetic.h"
#include "pal/core/Log.h"
#include "pal/core/Text.h"

#include <algorithm>
#include <array>

namespace Dictova {
namespace {

/// 30 ms at 32 kHz.
constexpr size_t MAX_FRAME_SAMPLES = 960;

struct NoiseRow {
    float minLevelDb;
    WebRtc_ModeParams thresholds;
};

// Ordered from the loudest down, because processNoise() stops at the first row whose level is
// reached: noise of 10 dB misses 12 and takes the row of 9. Below 7 dB no row applies and the
// setup made by start() stands.
constexpr NoiseRow NOISE_ROWS[] = {
    {12, {98, 1200, 5, 8}},
    {9, {97, 1150, 6, 9}},
    {7, {95, 1100, 6, 9}},
};

// The key is matched exactly and the label is only for the log. The member pointer lets one loop
// set whichever threshold was named.
struct ThresholdKey {
    std::string_view key;
    const char* label;
    int16_t WebRtc_ModeParams::*member;
};

constexpr ThresholdKey THRESHOLD_KEYS[] = {
    {"individual", "individual", &WebRtc_ModeParams::individual},
    {"total", "total", &WebRtc_ModeParams::total},
    {"overhangmax1", "over_hang_max_1", &WebRtc_ModeParams::over_hang_max_1},
    {"overhangmax2", "over_hang_max_2", &WebRtc_ModeParams::over_hang_max_2},
};

} // namespace

void VoiceActivityDetectorWebRTC::setParameter(const std::string& key, const std::string& value)
{
    // Text that gives no number counts as 0.
    const int number = Text::parseInt(value).value_or(0);
    for (const ThresholdKey& threshold : THRESHOLD_KEYS) {
        if (key == threshold.key) {
            modeParams_.*threshold.member = static_cast<int16_t>(number);
            return kdLogFormatMessage("%s %d", threshold.label, modeParams_.*threshold.member);
        }
    }
    if (key == "aggressiveness") {
        aggressiveness_ = number;
        kdLogFormatMessage("aggressiveness %d", aggressiveness_);
    } else if (key == "framems") {
        setDuration(frameMs_, key, value, 1);
        kdLogFormatMessage("frameMS %d", frameMs_);
    } else if (key == "verboselog") {
        kdLogFormatMessage("verboseLevel %d", number);
    } else if (key != "engine") {
        // The key "engine" is passed over without this message, although it changes nothing here.
        kdLogFormatMessage("Unknown WebRTC VAD parameter setting: %s", key.c_str());
    }
}

void VoiceActivityDetectorWebRTC::start()
{
    VadInst* instance = nullptr;
    WebRtcVad_Create(&instance);
    // The handle takes ownership before anything else is done, and frees the instance of an
    // earlier start().
    handle_.reset(instance);
    WebRtcVad_Init(instance);
    WebRtcVad_set_mode(instance, static_cast<int16_t>(aggressiveness_));
    WebRtcVad_set_mode_fine_grained(instance, &modeParams_);
    if (sessionMode_ != Sound::Recorder::MODE_VOICE_RECOGNITION)
        WebRtcVad_force_noise(instance, 1);
}

void VoiceActivityDetectorWebRTC::processNoise(const Sound::SoundDataBuffer& block)
{
    estimator_.learnNoise(block);
    // Thresholds that differ from the default are configured ones and are kept; the estimator has
    // learnt from the block all the same.
    if (modeParams_ != WebRtc_ModeParams{})
        return;
    for (const NoiseRow& row : NOISE_ROWS) {
        if (row.minLevelDb <= estimator_.getNoiseLevel()) {
            WebRtcVad_set_mode_fine_grained(handle_.get(), &row.thresholds);
            return;
        }
    }
}

size_t VoiceActivityDetectorWebRTC::getFrameSizeInBytes() const
{
    // Multiplies in 64 bits and divides last, to lose no fraction early: 16000 Hz, 2 bytes, 1
    // channel and 10 ms give 320000 / 1000 = 320 bytes. A tiny rate would round down to 0, so at
    // least 1 is returned.
    const int64_t bytes = int64_t{info_.sampleRate} * info_.bytesPerSample * info_.channels * frameMs_ / 1000;
    return static_cast<size_t>(std::max<int64_t>(bytes, 1));
}

bool VoiceActivityDetectorWebRTC::processFrame(std::span<const uint8_t> frame)
{
    // The core refuses a longer frame without reading it.
    const size_t length = frame.size() / sizeof(int16_t);
    std::array<int16_t, MAX_FRAME_SAMPLES> samples;
    // The copy stops at the end of the array, but the full length is still passed on below, so the
    // core can tell that the frame is too long.
    for (size_t i = 0; i < std::min(length, MAX_FRAME_SAMPLES); ++i)
        samples[i] = Sound::sample16(frame, i);

    WebRtcVad_force_noise(handle_.get(), 0);
    // Saturation keeps large values from wrapping to negative ones: a length of 40000 becomes
    // 32767. Comparing with 0 lets the core's error result, -1, count as speech.
    return WebRtcVad_Process(handle_.get(), Pal::saturate<int16_t>(info_.sampleRate), samples.data(),
                             Pal::saturate<int16_t>(length)) != 0;
}

} // namespace Dictova
