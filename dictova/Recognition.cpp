#include "dictova/Recognition.h"

#include "dictova/Settings.h"

#include <array>

namespace Dictova {

const char* getErrorString(SpeechError error)
{
    static constexpr std::array NAMES{"ErrorUnknown", "ErrorAudio",    "ErrorEncoding", "ErrorNetwork",
                                      "ErrorServer",  "ErrorCanceled", "ErrorNoVoice",  "ErrorNotAvailable"};
    return NAMES.at(static_cast<size_t>(error));
}

Recognition::Outcome Recognition::rank(const RecognitionResults& results, const DictovaSettings& thresholds)
{
    if (results.empty())
        return OUTCOME_REJECTED;

    const bool alone = results.size() == 1;
    const float best = results[0].confidence;
    if (best == RecognitionResult::NO_CONFIDENCE)
        return alone ? OUTCOME_ACCEPTED : OUTCOME_AMBIGUOUS;

    const float lead = best - (alone ? 0 : results[1].confidence);
    if (best >= thresholds.upperConfidence && lead >= thresholds.winnerLeadConfidence)
        return OUTCOME_ACCEPTED;
    return best >= thresholds.lowerConfidence ? OUTCOME_AMBIGUOUS : OUTCOME_REJECTED;
}

} // namespace Dictova
