#pragma once

#include "common/src/network/NetworkTaskImpl.h"
#include "common/src/network/OfflineRecovery.h"
#include "common/src/network/ReachabilityProvider.h"
#include "common/src/util/Singleton.h"
#include "pal/http/HttpEngine.h"
#include "pal/vboost/unordered.h"

#include <list>

namespace Network {

/// Has no thread of its own. One recursive mutex guards all of it, and is held while it calls tasks and subscribers.
/// Work that waits for the network is bounded: of the tasks that nobody else keeps, the oldest are dropped beyond
/// MAX_UNKEPT_WAITING, with a log line; one that was never sent is told that there was no connectivity. A task handed
/// over in offline mode while there is no network is told so at once, as an attempt would have been, and waits. When
/// the network returns, the parked work and those tasks go out one after another, so that a return does not start them
/// all at once: the next goes when the one before has ended or waits for its retry. What a requester keeps and is still
/// waiting for goes at once.
class NetworkManagerImpl final : public Util::Singleton<NetworkManagerImpl>,
                                 public NetworkManager,
                                 private NetworkTaskImpl::Owner {
public:
    NetworkManagerImpl();
    ~NetworkManagerImpl() override;

    bool onPaused() override;
    bool onResumed() override;

    void submit(vboost::shared_ptr<NetworkTask> task) override;
    void submit(vboost::shared_ptr<NetworkTask> task, vboost::shared_ptr<NetworkTaskRetryPolicy> policy) override;
    void cancel(const vboost::shared_ptr<NetworkTask>& task) override;

    [[nodiscard]] OfflineModeStatus getOfflineModeStatus() const override;
    void addOfflineModeStatusCallback(Callback<OfflineModeStatus> callback) override;
    void removeOfflineModeStatusCallback(Callback<OfflineModeStatus> callback) override;
    void changeOfflineModeStatus(OfflineModeStatus status) override;

    [[nodiscard]] NetworkReachabilityStatus getNetworkReachabilityStatus() const override;
    void addNetworkReachabilityStatusCallback(Callback<NetworkReachabilityStatus> callback) override;
    void removeNetworkReachabilityStatusCallback(Callback<NetworkReachabilityStatus> callback) override;

    [[nodiscard]] NetworkErrorStatus getNetworkErrorStatus() const override;
    void addNetworkErrorStatusCallback(Callback<NetworkErrorStatus> callback) override;
    void removeNetworkErrorStatusCallback(Callback<NetworkErrorStatus> callback) override;

    [[nodiscard]] NetworkActivityStatus getNetworkActivityStatus() const override;
    void addNetworkActivityStatusCallback(Callback<NetworkActivityStatus> callback) override;
    void removeNetworkActivityStatusCallback(Callback<NetworkActivityStatus> callback) override;

    void setNetworkSpeedCollector(vboost::weak_ptr<NetworkSpeedCollector> collector) override;

    static constexpr std::size_t MAX_UNKEPT_WAITING = 16;

private:
    using Record = vboost::shared_ptr<NetworkTaskImpl>;

    struct DelayedRequestData {
        Record record;
        Pal::Nanoseconds time; ///< Of `Pal::monotonicNow`.
        bool parked = false;   ///< The task has been told that there was no connectivity.
        bool offline = false;  ///< It was handed over in offline mode.

        [[nodiscard]] bool waitsForNetwork() const { return parked || offline; }
        /// Handed over without a network, and told so at once; it goes out as one that waited silently would.
        [[nodiscard]] bool isToldAtHandOver() const { return parked && offline; }
        [[nodiscard]] bool isUnkept() const { return waitsForNetwork() && record->isForgottenByRequester(); }
        [[nodiscard]] bool goesOneAtATime() const { return (parked && !offline) || isUnkept(); }
    };

    void onTaskImplCompleted(const Record& record, int status) override;
    void onTaskImplWaitingToRetry(const Record& record) override;
    void onTaskNetworkActivityChanged(NetworkActivityStatus status) override;
    void onNetworkReachabilityChanged(int status);

    void doSubmit(const Record& record, Pal::Nanoseconds time);
    void submitUnreadyRequests();
    void hold(DelayedRequestData entry);
    void passDrainingOn(const Record& record);
    void forget(const Record& record);
    [[nodiscard]] bool hasNetwork() const;
    [[nodiscard]] static bool isStillWanted(const NetworkTaskImpl& parked);

    /// Runs a notification on the manager's thread, with the mutex held.
    void signal(std::function<void()> notification);

    mutable std::recursive_mutex mutex_;
    HttpEngine httpEngine_;
    vboost::shared_ptr<PriorityManager> priorityManager_;
    vboost::unordered_set<Record> active_;
    std::list<DelayedRequestData> delayed_;
    vboost::weak_ptr<NetworkTaskImpl> draining_; ///< The last of the work that goes out one after another.
    vboost::weak_ptr<NetworkSpeedCollector> speedCollector_;

    OfflineModeStatus offlineMode_ = OFFLINE_MODE_OFF;
    NetworkErrorStatus errorStatus_ = NETWORK_OK;
    int activeConnections_ = 0;
    Pal::ListenerList<Callback<OfflineModeStatus>> offlineModeCallbacks_;
    Pal::ListenerList<Callback<NetworkReachabilityStatus>> reachabilityCallbacks_;
    Pal::ListenerList<Callback<NetworkErrorStatus>> errorCallbacks_;
    Pal::ListenerList<Callback<NetworkActivityStatus>> activityCallbacks_;

    Util::ThreadCallback ownThread_;
    ReachabilityProvider reachabilityProvider_;
    Lifecycle::PauseResumeSubscription pauseResume_{this};
    OfflineRecovery offlineRecovery_{*this};
};

} // namespace Network
