#pragma once

#include <cstddef>
#include <cstdint>

// Decides, frame by frame and in fixed-point arithmetic, whether 16-bit mono audio is speech. The levels of six
// frequency bands are weighed against a model of the noise and a model of speech, and both models follow the signal.
// An instance belongs to one thread at a time; nothing is shared between instances.
//
// Every function returns -1 and changes nothing when it is misused: a null pointer, an instance that is not
// initialised, a value out of range. Otherwise the result is 0 unless said differently.

struct VadInst;

/// Decision thresholds. Likelihood ratios are natural logarithms in sixteenths.
struct WebRtc_ModeParams {
    int16_t individual = 0;      ///< A frame is speech when the ratio of any one band is above this...
    int16_t total = 0;           ///< ...or the weighted sum of all six ratios is above this.
    int16_t over_hang_max_1 = 0; ///< Frames that still count as speech after a short burst.
    int16_t over_hang_max_2 = 0; ///< The same after sustained speech.

    bool operator==(const WebRtc_ModeParams&) const = default;
};

extern "C" {

int16_t WebRtcVad_get_version(char* buffer, size_t size);

/// For callers that provide the instance's memory themselves.
int16_t WebRtcVad_AssignSize(int* size);
int16_t WebRtcVad_Assign(VadInst** instance, void* memory);

int16_t WebRtcVad_Create(VadInst** instance);
int16_t WebRtcVad_Free(VadInst* instance);

/// Forgets all history, selects mode 0 and ends forced noise.
int16_t WebRtcVad_Init(VadInst* instance);

/// From 0, the readiest to hear speech, to 3, the most reluctant.
int16_t WebRtcVad_set_mode(VadInst* instance, int16_t mode);

/// Overrides those thresholds of the current mode for which `params` is not zero.
int16_t WebRtcVad_set_mode_fine_grained(VadInst* instance, const WebRtc_ModeParams* params);

/// While the flag is set, every frame is taken for noise and learnt as such.
int16_t WebRtcVad_force_noise(VadInst* instance, int16_t flag);

/// Takes 10, 20 or 30 ms at 8, 16 or 32 kHz. Returns 1 for speech and for the hangover after it, 0 for noise.
int16_t WebRtcVad_Process(VadInst* instance, int16_t sampleRate, const int16_t* frame, int16_t frameLength);

} // extern "C"
