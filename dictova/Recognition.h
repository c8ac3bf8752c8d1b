#pragma once

#include "pal/vboost/vboost.h"

#include <string>
#include <vector>

namespace Dictova {

struct DictovaSettings;

/// The numbers cross JNI.
enum class SpeechError {
    ErrorUnknown,
    ErrorAudio,
    ErrorEncoding,
    ErrorNetwork,
    ErrorServer,
    ErrorCanceled,
    ErrorNoVoice,
    ErrorNotAvailable,
};

[[nodiscard]] const char* getErrorString(SpeechError error);

struct RecognitionResult {
    /// The platform's recognizer does not always give one.
    static constexpr float NO_CONFIDENCE = -1;

    std::string text;
    float confidence = NO_CONFIDENCE; ///< From 0 to 1.

    bool operator==(const RecognitionResult&) const = default;
};

/// In the order in which they were received, which is trusted to be best first.
using RecognitionResults = std::vector<RecognitionResult>;
using RecognitionResultsPtr = vboost::shared_ptr<const RecognitionResults>;

struct Recognition {
    /// The numbers cross JNI.
    enum Outcome {
        OUTCOME_REJECTED,  ///< Nothing reliable was recognised.
        OUTCOME_ACCEPTED,  ///< The first result is the answer.
        OUTCOME_AMBIGUOUS, ///< The results are candidates to offer.
    };

    [[nodiscard]] static Outcome rank(const RecognitionResults& results, const DictovaSettings& thresholds);

    RecognitionResultsPtr results; ///< Never null.
    Outcome outcome;
};

} // namespace Dictova
