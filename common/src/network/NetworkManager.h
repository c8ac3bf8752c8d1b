#pragma once

#include "pal/core/PauseResumeHandler.h"
#include "pal/vboost/vboost.h"

namespace Network {

class NetworkSpeedCollector;
class NetworkTask;
class NetworkTaskRetryPolicy;

/// The service through which every NetworkTask is sent, and which knows the state of the network.
/// Any thread that pumps its events may use it. Status callbacks come on the thread that first asked for the
/// instance, which is the main thread. Removing a callback removes every equal one.
/// A pause stops only the tracking of reachability; tasks go on.
class NetworkManager : public Lifecycle::PauseResumeListener {
public:
    enum OfflineModeStatus { OFFLINE_MODE_OFF, OFFLINE_MODE_ON };
    enum NetworkReachabilityStatus : int { NOT_REACHABLE, REACHABLE_VIA_WIFI, REACHABLE_VIA_MOBILE };

    /// How the transport of the last task to finish ended. An HTTP error is not a network error.
    enum NetworkErrorStatus { NETWORK_OK, NETWORK_ERROR };
    enum NetworkActivityStatus { NETWORK_BUSY, NETWORK_IDLE };

    template <class Status>
    using Callback = vboost::callback<void(Status)>;

    static NetworkManager* getInstance();

    /// Null unless the manager is alive: for destructors, which must not bring it back during shutdown.
    static NetworkManager* existingInstance();

    /// A task is held back while it is not ready, and while offline mode is on.
    virtual void submit(vboost::shared_ptr<NetworkTask> task) = 0;
    virtual void submit(vboost::shared_ptr<NetworkTask> task, vboost::shared_ptr<NetworkTaskRetryPolicy> policy) = 0;

    /// Withdraws a task at whatever stage it is, without telling it.
    virtual void cancel(const vboost::shared_ptr<NetworkTask>& task) = 0;

    /// Offline mode comes on when a task ends for lack of connectivity, and goes off when the network returns.
    [[nodiscard]] virtual OfflineModeStatus getOfflineModeStatus() const = 0;
    virtual void addOfflineModeStatusCallback(Callback<OfflineModeStatus> callback) = 0;
    virtual void removeOfflineModeStatusCallback(Callback<OfflineModeStatus> callback) = 0;
    virtual void changeOfflineModeStatus(OfflineModeStatus status) = 0;

    [[nodiscard]] virtual NetworkReachabilityStatus getNetworkReachabilityStatus() const = 0;
    virtual void addNetworkReachabilityStatusCallback(Callback<NetworkReachabilityStatus> callback) = 0;
    virtual void removeNetworkReachabilityStatusCallback(Callback<NetworkReachabilityStatus> callback) = 0;

    [[nodiscard]] virtual NetworkErrorStatus getNetworkErrorStatus() const = 0;
    virtual void addNetworkErrorStatusCallback(Callback<NetworkErrorStatus> callback) = 0;
    virtual void removeNetworkErrorStatusCallback(Callback<NetworkErrorStatus> callback) = 0;

    [[nodiscard]] virtual NetworkActivityStatus getNetworkActivityStatus() const = 0;
    virtual void addNetworkActivityStatusCallback(Callback<NetworkActivityStatus> callback) = 0;
    virtual void removeNetworkActivityStatusCallback(Callback<NetworkActivityStatus> callback) = 0;

    /// Holds for the tasks that are submitted from now on.
    virtual void setNetworkSpeedCollector(vboost::weak_ptr<NetworkSpeedCollector> collector) = 0;
};

} // namespace Network
