#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/util/Singleton.h"
#include "dictova/Recognizer.h"

#include <list>

namespace Dictova {

class RecognizeRequest;

enum class RecognitionMechanism { VORLAT, PLATFORM, DUMMY };

/// Combines the override for all recognitions with the policy of one. What is not understood allows nothing.
[[nodiscard]] RecognitionMechanism chooseMechanism(std::string_view policyOverride, std::string_view policy,
                                                   bool platformSupported);

/// The speech SDK: it keeps the settings and makes recognizers. Main thread only.
class Dictova final : public Util::Singleton<Dictova> {
public:
    static constexpr const char* VERSION = "121";

    /// Silently ends the recognitions that are still running, since Java may hold them beyond the shutdown.
    ~Dictova() override;

    [[nodiscard]] RecognitionMechanism getRecognitionMechanism(const RecognizerSettings& recognizerSettings) const;
    [[nodiscard]] bool isRecognitionAvailable(const RecognizerSettings& recognizerSettings) const;

    /// Never null, and not started. The listener is held weakly.
    [[nodiscard]] vboost::shared_ptr<Recognizer>
    createRecognizer(const vboost::shared_ptr<RecognizerListener>& listener,
                     const RecognizerSettings& recognizerSettings);

    /// Those of the gateway and of the platform together, sorted.
    [[nodiscard]] static const std::vector<std::string>& getAvailableLanguages();

    /// Makes one attempt at a request whose answer nobody waits for, so that it can outlive its recognizer.
    void submitLog(const vboost::shared_ptr<RecognizeRequest>& request);

    RecognizerSettings defaultRecognizerSettings;
    DictovaSettings settings;

private:
    Pal::WeakListenerList<Recognizer> recognizers_;
    std::list<Network::NetworkTaskHolder> selfFinishingHolders_;
};

} // namespace Dictova
