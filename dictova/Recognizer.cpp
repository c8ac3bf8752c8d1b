#include "dictova/Recognizer.h"

#include "dictova/Dictova.h"

namespace Dictova {

const DictovaSettings& Recognizer::getSdkSettings() const
{
    return sdk_.settings;
}

void Recognizer::callOnResults(RecognitionResultsPtr results)
{
    const Recognition::Outcome outcome = Recognition::rank(*results, getSdkSettings());
    notify(&RecognizerListener::onResults, Recognition{std::move(results), outcome});
}

} // namespace Dictova
