#include "dictova/Dictova.h"

#include "dictova/platforms/android/PlatformRecognizer.h"
#include "dictova/server/RecognizeRequest.h"
#include "dictova/server/VorlatRecognizer.h"
#include "pal/core/Log.h"

#include <array>
#include <set>

namespace Dictova {
namespace {

using Mechanism = RecognitionMechanism;
using Own = RecognizerSettings;
using Sdk = DictovaSettings;

struct Override {
    std::string_view policy;
    std::string_view ifEnabled;
    std::string_view everywhere;
};

constexpr Override OVERRIDES[] = {
    {Own::ASRP_VORLAT_ONLY, Sdk::ASRO_VORLAT_ONLY_IF_ENABLED, Sdk::ASRO_VORLAT_ONLY_EVERYWHERE},
    {Own::ASRP_PLATFORM_ONLY, Sdk::ASRO_PLATFORM_ONLY_IF_ENABLED, Sdk::ASRO_PLATFORM_ONLY_EVERYWHERE},
    {Own::ASRP_PLATFORM_FIRST, Sdk::ASRO_PLATFORM_FIRST_IF_ENABLED, Sdk::ASRO_PLATFORM_FIRST_EVERYWHERE},
};

std::string_view effectivePolicy(std::string_view policyOverride, std::string_view policy)
{
    if (policyOverride == Sdk::ASRO_DEFAULT)
        return policy;
    for (const auto& [forced, ifEnabled, everywhere] : OVERRIDES) {
        if (policyOverride == everywhere || (policyOverride == ifEnabled && policy != Own::ASRP_DISABLED))
            return forced;
    }
    return Own::ASRP_DISABLED;
}

vboost::shared_ptr<Recognizer> makeRecognizer(Mechanism mechanism, Dictova& sdk, const RecognizerSettings& settings)
{
    if (mechanism == Mechanism::VORLAT)
        return vboost::make_shared<VorlatRecognizer>(sdk, settings);
    if (mechanism == Mechanism::PLATFORM)
        return vboost::make_shared<PlatformRecognizer>(sdk, settings);
    return vboost::make_shared<DummyRecognizer>(sdk, settings);
}

} // namespace

Mechanism chooseMechanism(std::string_view policyOverride, std::string_view policy, bool platformSupported)
{
    const std::string_view effective = effectivePolicy(policyOverride, policy);
    if (platformSupported && (effective == Own::ASRP_PLATFORM_ONLY || effective == Own::ASRP_PLATFORM_FIRST))
        return Mechanism::PLATFORM;
    if (effective == Own::ASRP_VORLAT_ONLY || effective == Own::ASRP_PLATFORM_FIRST)
        return Mechanism::VORLAT;
    return Mechanism::DUMMY;
}

Dictova::~Dictova()
{
    recognizers_.notify(&Recognizer::cancelSilently);
}

Mechanism Dictova::getRecognitionMechanism(const RecognizerSettings& recognizerSettings) const
{
    static constexpr std::array NAMES{"Vorlat", "Platform", "Dummy"};
    const bool supported = PlatformRecognizer::isRecognitionAvailable();
    const Mechanism mechanism = chooseMechanism(settings.asrPolicyOverride, recognizerSettings.asrPolicy, supported);
    kdLogFormatMessage("policyOverride %s policy %s, platformSupported %d choosing %s",
                       settings.asrPolicyOverride.c_str(), recognizerSettings.asrPolicy.c_str(), supported,
                       NAMES.at(static_cast<size_t>(mechanism)));
    return mechanism;
}

bool Dictova::isRecognitionAvailable(const RecognizerSettings& recognizerSettings) const
{
    return getRecognitionMechanism(recognizerSettings) != Mechanism::DUMMY;
}

vboost::shared_ptr<Recognizer> Dictova::createRecognizer(const vboost::shared_ptr<RecognizerListener>& listener,
                                                         const RecognizerSettings& recognizerSettings)
{
    if (settings.verboseLevel >= 1) {
        kdLogFormatMessage("createRecognizer called");
        settings.dumpToLog();
        recognizerSettings.dumpToLog();
    }
    auto recognizer = makeRecognizer(getRecognitionMechanism(recognizerSettings), *this, recognizerSettings);
    recognizer->addListener(listener);
    recognizers_.add(recognizer);
    return recognizer;
}

const std::vector<std::string>& Dictova::getAvailableLanguages()
{
    static const std::vector<std::string> languages = [] {
        std::set<std::string> all;
        for (const auto& list :
             {VorlatRecognizer::getAvailableLanguages(), PlatformRecognizer::getAvailableLanguages()})
            all.insert(list.begin(), list.end());
        return std::vector(all.begin(), all.end());
    }();
    return languages;
}

void Dictova::submitLog(const vboost::shared_ptr<RecognizeRequest>& request)
{
    const auto holder = selfFinishingHolders_.emplace(selfFinishingHolders_.end());
    request->resultsCallback = [this, holder](const RecognitionResultsPtr& results) {
        holder->onFinished();
        kdLogFormatMessage("SelfFinishingTaskHolder:selfFinish; results are%s null", results ? " not" : "");
        selfFinishingHolders_.erase(holder);
    };
    holder->submitNoRetries(request);
}

} // namespace Dictova
