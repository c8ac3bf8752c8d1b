#pragma once

#include "tests/support/Host.h"

namespace Testing {

/// The pause before the speech in an `utterance`.
constexpr double LEAD_IN_SECONDS = 0.8;

/// Generated speech between two pauses, as 16-bit mono PCM; see phone.Voice. Needs a Host.
inline std::vector<uint8_t> utterance(int sampleRate, double speechSeconds, double noiseLevel)
{
    const auto pcm = callHost<jbyteArray>("phone/Voice", "utterance", "(IDD)[B", sampleRate, speechSeconds, noiseLevel);
    return Jni::toVector(kdGetJNIEnvVRL(), pcm.get());
}

} // namespace Testing
