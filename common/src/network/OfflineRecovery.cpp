#include "common/src/network/OfflineRecovery.h"

namespace Network {

namespace {

constexpr std::chrono::seconds RECHECK_DELAY{1};

} // namespace

OfflineRecovery::OfflineRecovery(NetworkManager& manager) : manager_(manager), recheck_([this] { check(); })
{
    manager_.addOfflineModeStatusCallback(vboost::bind<&OfflineRecovery::onOfflineModeChanged>(this));
}

OfflineRecovery::~OfflineRecovery()
{
    manager_.removeOfflineModeStatusCallback(vboost::bind<&OfflineRecovery::onOfflineModeChanged>(this));
    onOfflineModeChanged(NetworkManager::OFFLINE_MODE_OFF);
}

bool OfflineRecovery::onResumed()
{
    check();
    return true;
}

void OfflineRecovery::onOfflineModeChanged(NetworkManager::OfflineModeStatus status)
{
    const auto callback = vboost::bind<&OfflineRecovery::onReachabilityChanged>(this);
    if (status == NetworkManager::OFFLINE_MODE_OFF) {
        manager_.removeNetworkReachabilityStatusCallback(callback);
        recheck_.cancel();
        return;
    }
    manager_.addNetworkReachabilityStatusCallback(callback);

    // When the network was back before the failure was reported, no change will follow. The delay keeps a transport
    // that disagrees with the platform from being retried in a tight loop.
    if (manager_.getNetworkReachabilityStatus() != NetworkManager::NOT_REACHABLE)
        recheck_.start(Util::Timer::ONESHOT, RECHECK_DELAY);
}

void OfflineRecovery::onReachabilityChanged(NetworkManager::NetworkReachabilityStatus status)
{
    if (status != NetworkManager::NOT_REACHABLE)
        manager_.changeOfflineModeStatus(NetworkManager::OFFLINE_MODE_OFF);
}

void OfflineRecovery::check()
{
    onReachabilityChanged(manager_.getNetworkReachabilityStatus());
}

} // namespace Network
