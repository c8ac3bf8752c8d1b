#pragma once

#include "pal/core/Event.h"
#include "pal/vboost/callback.h"

#include <mutex>

struct KDServiceVRL;

namespace Network {

/// Listens to the platform's reachability while it is enabled and the application is not paused, and reports each
/// change on the thread that made it. At other times a query goes to the platform.
/// Guarded by its owner's mutex, which it takes itself only when the platform calls.
class ReachabilityProvider {
public:
    ReachabilityProvider(vboost::callback<void(int)> onChanged, std::recursive_mutex& mutex);
    ReachabilityProvider(const ReachabilityProvider&) = delete;
    ReachabilityProvider& operator=(const ReachabilityProvider&) = delete;
    ~ReachabilityProvider();

    void enable();
    void disable();
    void onPaused();

    /// Reports a change that happened during the pause.
    void onResumed();

    [[nodiscard]] int getNetworkReachabilityStatus() const;

private:
    [[nodiscard]] bool isListening() const { return enabled_ && !paused_; }
    void updateListener();
    void onNetworkReachabilityChanged();

    vboost::callback<void(int)> onChanged_;
    KDServiceVRL* listener_ = nullptr;
    bool enabled_ = false;
    bool paused_ = true;
    int status_;
    Pal::EventSubscription subscription_;
};

} // namespace Network
