#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/startup/StartupListener.h"
#include "common/src/util/Singleton.h"
#include "pal/core/PauseResumeHandler.h"

#include <mutex>

namespace Startup {

/// Runs the start-up exchange, on every resume: gathers the listeners' parameters, sends them, and hands the reply to
/// every listener. A client without a uuid makes the exchange twice, the second time with the uuid it was given.
/// Main thread only, except for updateClientStartupParams.
class StartupController final : public Util::Singleton<StartupController>, private Lifecycle::PauseResumeListener {
public:
    StartupController();
    ~StartupController() override;

    /// Appends: a listener added twice takes part twice, until it is removed as often.
    void addListener(const vboost::weak_ptr<StartupListener>& listener) { listeners_.add(listener); }
    void removeListener(const StartupListener* listener) { listeners_.removeFirst(listener); }

    /// Abandons the exchange in progress and starts another.
    void fetchStartup();

    /// The application's own parameters, which go with every later request and override the collected ones.
    void updateClientStartupParams(Params params);

private:
    bool onResumed() override;

    void cancelCollection();
    void onStartupParamsCollected(const Params& params);
    void sendRequest();
    void onStartupReady(const TiXmlDocument& reply);

    std::vector<vboost::shared_ptr<StartupListener>> builtInListeners_;
    Pal::SnapshotWeakListenerList<StartupListener> listeners_;
    int pendingCollectors_ = 0;
    Params collectedParams_;
    bool sentWithoutUuid_ = true;
    Network::NetworkTaskHolder requestHolder_;
    Lifecycle::PauseResumeSubscription pauseResume_{this};

    std::mutex clientParamsMutex_;
    Params clientParams_;
};

} // namespace Startup
