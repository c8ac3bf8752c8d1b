/*
 * Guards a C interface around the detector: each entry point checks its arguments, then passes a
 * reference to a helper or does the small job itself. An instance is created, or assigned to the
 * caller's memory, and must then be initialised before a mode, forced noise or a frame is
 * accepted. Frames at 32 and 16 kHz are halved until they are at 8 kHz, where band levels are
 * measured and judged. Filter states, models and hangover stay in the instance from call to call,
 * so frames must arrive in order.
 */
#include "dictova/vad/VadCore.h"

#include "dictova/vad/VadInstance.h"

#include <cstring>
#include <new>

namespace {

using namespace Vad;

constexpr int16_t OK = 0;
constexpr int16_t MISUSE = -1;
// Create and Assign leave the flag at zero, so an instance counts as ready only once
// WebRtcVad_InitCore has stored this value.
constexpr int16_t INITIALISED = 42;
constexpr char VERSION[] = "VAD 1.2.0";

/// For 10 ms frames.
constexpr std::array<WebRtc_ModeParams, 4> MODES{{
    {.individual = 48, .total = 480, .over_hang_max_1 = 10, .over_hang_max_2 = 16},
    {.individual = 64, .total = 720, .over_hang_max_1 = 9, .over_hang_max_2 = 13},
    {.individual = 80, .total = 960, .over_hang_max_1 = 7, .over_hang_max_2 = 10},
    {.individual = 120, .total = 1440, .over_hang_max_1 = 4, .over_hang_max_2 = 7},
}};

bool isReady(const VadInst* instance)
{
    return instance && instance->init_flag == INITIALISED;
}

/// The same time in frames of 10, 20 and 30 ms, rounded up.
PerFrameLength sameDuration(int16_t shortFrames)
{
    // For example, 7 short frames become {7, 4, 3}: 70, 80 and 90 ms, so rounding never shortens
    // the time.
    return {shortFrames, static_cast<int16_t>((shortFrames + 1) / 2), static_cast<int16_t>((shortFrames + 2) / 3)};
}

void WebRtcVad_set_mode_core(VadInst& instance, const WebRtc_ModeParams& mode)
{
    instance.individual.fill(mode.individual);
    instance.total.fill(mode.total);
    instance.over_hang_max_1 = sameDuration(mode.over_hang_max_1);
    instance.over_hang_max_2 = sameDuration(mode.over_hang_max_2);
}

void overrideUnlessZero(PerFrameLength& thresholds, int16_t value)
{
    // Zero means "keep", so no threshold can be set to zero this way. Other values go to all three
    // frame lengths unscaled: a hangover of 7 is 70 ms with 10 ms frames but 210 ms with 30 ms
    // frames.
    if (value != 0)
        thresholds.fill(value);
}

void WebRtcVad_set_mode_fine_grained_core(VadInst& instance, const WebRtc_ModeParams& params)
{
    overrideUnlessZero(instance.individual, params.individual);
    overrideUnlessZero(instance.total, params.total);
    overrideUnlessZero(instance.over_hang_max_1, params.over_hang_max_1);
    overrideUnlessZero(instance.over_hang_max_2, params.over_hang_max_2);
}

void WebRtcVad_force_noise_core(VadInst& instance, int16_t flag)
{
    instance.force_noise = flag;
}

void WebRtcVad_InitCore(VadInst& instance)
{
    // Wiping comes first because resetModels clamps the old speech means and deviations instead of
    // replacing them, and so would keep traces of earlier audio.
    instance = {};
    resetModels(instance);
    WebRtcVad_set_mode_core(instance, MODES[0]);
    instance.init_flag = INITIALISED;
}

int WebRtcVad_CalcVad8khz(VadInst& instance, std::span<const int16_t> frame)
{
    // 80, 160 and 240 samples give 0, 1 and 2. Fewer than 80 would wrap around, so the length must
    // have been checked before.
    const size_t lengthIndex = frame.size() / SAMPLES_PER_10_MS - 1;
    return WebRtcVad_GmmProbability(instance, WebRtcVad_get_features(instance, frame), lengthIndex);
}

int WebRtcVad_CalcVad16khz(VadInst& instance, std::span<const int16_t> frame)
{
    std::array<int16_t, MAX_FRAME_SAMPLES> halved;
    const auto state = std::span(instance.downsampling_filter_states).first<2>();
    return WebRtcVad_CalcVad8khz(instance, WebRtcVad_Downsampling(frame, halved, state));
}

int WebRtcVad_CalcVad32khz(VadInst& instance, std::span<const int16_t> frame)
{
    std::array<int16_t, 2 * MAX_FRAME_SAMPLES> halved;
    // A 32 kHz frame passes through both halvings, so each has its own pair of states. The longest
    // shrinks from 960 to 480 to 240 samples.
    const auto state = std::span(instance.downsampling_filter_states).last<2>();
    return WebRtcVad_CalcVad16khz(instance, WebRtcVad_Downsampling(frame, halved, state));
}

auto detectorFor(int sampleRate) -> int (*)(VadInst&, std::span<const int16_t>)
{
    switch (sampleRate) {
    case 8000:
        return WebRtcVad_CalcVad8khz;
    case 16000:
        return WebRtcVad_CalcVad16khz;
    case 32000:
        return WebRtcVad_CalcVad32khz;
    default:
        return nullptr;
    }
}

} // namespace

int16_t WebRtcVad_get_version(char* buffer, size_t size)
{
    // The size includes the terminating zero, so the buffer needs at least 10 bytes.
    if (!buffer || size < sizeof VERSION)
        return MISUSE;
    std::memcpy(buffer, VERSION, sizeof VERSION);
    return OK;
}

int16_t WebRtcVad_AssignSize(int* size)
{
    if (!size)
        return MISUSE;
    *size = sizeof(VadInst);
    return OK;
}

// The memory must be aligned for VadInst and as large as WebRtcVad_AssignSize reports. It stays
// the caller's, so such an instance must not go to WebRtcVad_Free, which deletes.
int16_t WebRtcVad_Assign(VadInst** instance, void* memory)
{
    if (!instance || !memory)
        return MISUSE;
    *instance = new (memory) VadInst{};
    return OK;
}

int16_t WebRtcVad_Create(VadInst** instance)
{
    if (!instance)
        return MISUSE;
    *instance = new (std::nothrow) VadInst{};
    // When allocation fails the caller's pointer has been set to null.
    return *instance ? OK : MISUSE;
}

int16_t WebRtcVad_Free(VadInst* instance)
{
    if (!instance)
        return MISUSE;
    delete instance;
    return OK;
}

int16_t WebRtcVad_Init(VadInst* instance)
{
    if (!instance)
        return MISUSE;
    WebRtcVad_InitCore(*instance);
    return OK;
}

int16_t WebRtcVad_set_mode(VadInst* instance, int16_t mode)
{
    if (!isReady(instance) || mode < 0 || mode >= std::ssize(MODES))
        return MISUSE;
    WebRtcVad_set_mode_core(*instance, MODES[static_cast<size_t>(mode)]);
    return OK;
}

int16_t WebRtcVad_set_mode_fine_grained(VadInst* instance, const WebRtc_ModeParams* params)
{
    if (!isReady(instance) || !params)
        return MISUSE;
    WebRtcVad_set_mode_fine_grained_core(*instance, *params);
    return OK;
}

int16_t WebRtcVad_force_noise(VadInst* instance, int16_t flag)
{
    if (!isReady(instance))
        return MISUSE;
    WebRtcVad_force_noise_core(*instance, flag);
    return OK;
}

int16_t WebRtcVad_Process(VadInst* instance, int16_t sampleRate, const int16_t* frame, int16_t frameLength)
{
    const auto detect = detectorFor(sampleRate);
    const int shortest = sampleRate / 100;
    const bool validLength = frameLength == shortest || frameLength == 2 * shortest || frameLength == 3 * shortest;
    // The null detector is what rejects other rates. A rate below 100 makes `shortest` zero and
    // would let an empty frame pass the length test alone.
    if (!isReady(instance) || !frame || !detect || !validLength)
        return MISUSE;
    instance->vad = detect(*instance, {frame, static_cast<size_t>(frameLength)});
    // The stored value keeps the hangover countdown, which callers see only as 1: with 10 frames
    // left it is 12, falls to 3, and then becomes 0.
    return instance->vad != 0 ? 1 : 0;
}
