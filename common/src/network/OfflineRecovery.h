#pragma once

#include "common/src/network/NetworkManager.h"
#include "common/src/util/Timer.h"
#include "pal/core/PauseResumeHandler.h"

namespace Network {

/// Switches the manager's offline mode off again when there is a network. It follows reachability only while offline
/// mode is on. Lives on the manager's thread.
class OfflineRecovery final : private Lifecycle::PauseResumeListener {
public:
    explicit OfflineRecovery(NetworkManager& manager);
    ~OfflineRecovery() override;

private:
    bool onResumed() override;
    void onOfflineModeChanged(NetworkManager::OfflineModeStatus status);
    void onReachabilityChanged(NetworkManager::NetworkReachabilityStatus status);
    void check();

    NetworkManager& manager_;
    Util::Timer recheck_;
    Lifecycle::PauseResumeSubscription pauseResume_{this};
};

} // namespace Network
