#include "common/src/network/NetworkManagerImpl.h"

#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "common/src/network/NetworkTaskWriter.h"
#include "common/src/util/Logger.h"

#include <algorithm>
#include <utility>

namespace Network {

namespace {

constexpr std::size_t CONNECTION_LIMIT = 4;
constexpr std::size_t TOP_CONNECTION_LIMIT = 8;

} // namespace

NetworkManager* NetworkManager::getInstance()
{
    return Util::Singleton<NetworkManagerImpl>::getInstance();
}

NetworkManager* NetworkManager::existingInstance()
{
    return Util::Singleton<NetworkManagerImpl>::existingInstance();
}

NetworkManagerImpl::NetworkManagerImpl()
    : priorityManager_(vboost::make_shared<PriorityManager>(CONNECTION_LIMIT, TOP_CONNECTION_LIMIT, mutex_))
    , reachabilityProvider_(vboost::bind<&NetworkManagerImpl::onNetworkReachabilityChanged>(this), mutex_)
{
    if (!Lifecycle::isAppPaused())
        reachabilityProvider_.onResumed();
}

NetworkManagerImpl::~NetworkManagerImpl()
{
    // The records go first, while the tasks and policies that they release still find the manager whole.
    const std::lock_guard lock(mutex_);
    const auto active = std::exchange(active_, {});
    const auto delayed = std::exchange(delayed_, {});
    for (const Record& record : active)
        record->orphan();
    for (const DelayedRequestData& entry : delayed)
        entry.record->orphan();
    priorityManager_.reset();
}

void NetworkManagerImpl::submit(vboost::shared_ptr<NetworkTask> task)
{
    using Policy = NetworkTaskBasicRetryPolicy;
    submit(std::move(task), vboost::make_shared<Policy>(Policy::DEFAULT_DELAY_MS, Policy::DEFAULT_RETRIES));
}

void NetworkManagerImpl::submit(vboost::shared_ptr<NetworkTask> task, vboost::shared_ptr<NetworkTaskRetryPolicy> policy)
{
    const std::lock_guard lock(mutex_);
    const bool forgotten = task.use_count() == 1;
    NetworkTaskImpl::Owner& owner = *this;
    const auto record =
        vboost::make_shared<NetworkTaskImpl>(task, std::move(policy), owner, priorityManager_, speedCollector_);
    record->setForgottenByRequester(forgotten);
    task->state_ = record;
    task->writer_ = vboost::make_shared<NetworkTaskWriter>();
    record->onSubmit();
    const bool offline = offlineMode_ == OFFLINE_MODE_ON;
    if (task->isReadyToPerform() && !offline) {
        doSubmit(record, Pal::monotonicNow());
    } else if (offline && !hasNetwork()) {
        // Whoever waits for it hears at once, as of an attempt that found no network, and not at its time limit.
        record->failWithoutNetwork();
        hold({.record = record, .time = Pal::monotonicNow(), .parked = true, .offline = true});
    } else {
        hold({.record = record, .time = Pal::monotonicNow(), .offline = offline});
    }
}

bool NetworkManagerImpl::hasNetwork() const
{
    return reachabilityProvider_.getNetworkReachabilityStatus() != NOT_REACHABLE;
}

void NetworkManagerImpl::hold(DelayedRequestData entry)
{
    delayed_.push_back(std::move(entry));
    if (!delayed_.back().isUnkept())
        return;
    const auto unkept = [](const DelayedRequestData& held) { return held.isUnkept(); };
    if (static_cast<std::size_t>(std::count_if(delayed_.begin(), delayed_.end(), unkept)) <= MAX_UNKEPT_WAITING)
        return;
    const auto oldest = std::find_if(delayed_.begin(), delayed_.end(), unkept);
    Logger::log(Logger::LEVEL_WARNING,
                "NetworkManagerImpl::hold()[dropped the oldest of %zu tasks waiting for a network]",
                MAX_UNKEPT_WAITING + 1);
    // One that has heard of no ending yet hears of this one, so that whoever waits for it is not left waiting.
    const DelayedRequestData dropped = *oldest;
    delayed_.erase(oldest);
    if (dropped.isToldAtHandOver())
        return; // Its ending may not have been told yet, and still is.
    if (dropped.parked)
        dropped.record->abandon();
    else
        dropped.record->giveUp(STATUS_NO_CONNECTIVITY);
}

void NetworkManagerImpl::cancel(const vboost::shared_ptr<NetworkTask>& task)
{
    const std::lock_guard lock(mutex_);
    if (const Record record = vboost::static_pointer_cast<NetworkTaskImpl>(task->state_.lock())) {
        forget(record);
        record->abandon();
        passDrainingOn(record);
    }
}

void NetworkManagerImpl::passDrainingOn(const Record& record)
{
    if (record == draining_.lock() && offlineMode_ == OFFLINE_MODE_OFF)
        submitUnreadyRequests();
}

void NetworkManagerImpl::doSubmit(const Record& record, Pal::Nanoseconds time)
{
    active_.insert(record);
    record->schedule(time);
}

void NetworkManagerImpl::submitUnreadyRequests()
{
    // Starting a task may submit or cancel others, so the ready ones are picked out before any of them starts.
    std::list<DelayedRequestData> ready;
    // A piece that waits for its retry lets the next go: it may wait for hours.
    const Record last = draining_.lock();
    bool draining = last && active_.count(last) != 0 && !last->isWaitingToRetry();
    for (auto next = delayed_.begin(); next != delayed_.end();) {
        const auto entry = next++;
        if (entry->parked && !isStillWanted(*entry->record)) {
            ready.splice(ready.end(), delayed_, entry);
        } else if (entry->record->getTask()->isReadyToPerform()) {
            if (entry->goesOneAtATime() && std::exchange(draining, true))
                continue;
            if (entry->goesOneAtATime())
                draining_ = entry->record;
            ready.splice(ready.end(), delayed_, entry);
        }
    }
    for (const DelayedRequestData& entry : ready) {
        if (entry.parked && !isStillWanted(*entry.record))
            entry.record->abandon();
        else if (!entry.record->isAbandoned())
            doSubmit(entry.record, entry.time);
    }
}

bool NetworkManagerImpl::isStillWanted(const NetworkTaskImpl& parked)
{
    // A requester that kept its task when it handed it over and has let go of it since has given up on it. One that
    // kept nothing sent it and forgot it, and counts on it being sent once there is a network.
    const vboost::shared_ptr<NetworkTask>& task = parked.getTask();
    const bool wanted = parked.isForgottenByRequester() || task.use_count() > 1;
    return wanted && task->state_.lock().get() == &parked;
}

void NetworkManagerImpl::forget(const Record& record)
{
    if (active_.erase(record) == 0)
        delayed_.remove_if([&](const DelayedRequestData& entry) { return entry.record == record; });
}

void NetworkManagerImpl::onTaskImplCompleted(const Record& record, int status)
{
    const std::lock_guard lock(mutex_);
    forget(record);
    if (status == STATUS_NO_CONNECTIVITY) {
        if (!record->isAbandoned())
            hold({.record = record, .time = Pal::monotonicNow(), .parked = true});
        changeOfflineModeStatus(OFFLINE_MODE_ON);
    } else if (offlineMode_ == OFFLINE_MODE_OFF) {
        submitUnreadyRequests();
    }

    const NetworkErrorStatus errorStatus = status < 0 ? NETWORK_ERROR : NETWORK_OK;
    if (std::exchange(errorStatus_, errorStatus) != errorStatus && !errorCallbacks_.empty())
        signal([this] { errorCallbacks_.call(getNetworkErrorStatus()); });
}

void NetworkManagerImpl::onTaskImplWaitingToRetry(const Record& record)
{
    const std::lock_guard lock(mutex_);
    passDrainingOn(record);
}

void NetworkManagerImpl::onTaskNetworkActivityChanged(NetworkActivityStatus status)
{
    const std::lock_guard lock(mutex_);
    const NetworkActivityStatus before = getNetworkActivityStatus();
    activeConnections_ += status == NETWORK_BUSY ? 1 : -1;
    if (getNetworkActivityStatus() != before && !activityCallbacks_.empty())
        signal([this] { activityCallbacks_.call(getNetworkActivityStatus()); });
}

void NetworkManagerImpl::onNetworkReachabilityChanged(int status)
{
    reachabilityCallbacks_.call(static_cast<NetworkReachabilityStatus>(status));
}

void NetworkManagerImpl::signal(std::function<void()> notification)
{
    ownThread_.asyncPerformIfDifferentThread([this, notification = std::move(notification)] {
        const std::lock_guard lock(mutex_);
        notification();
    });
}

bool NetworkManagerImpl::onPaused()
{
    const std::lock_guard lock(mutex_);
    reachabilityProvider_.onPaused();
    return true;
}

bool NetworkManagerImpl::onResumed()
{
    const std::lock_guard lock(mutex_);
    reachabilityProvider_.onResumed();
    return true;
}

void NetworkManagerImpl::changeOfflineModeStatus(OfflineModeStatus status)
{
    const std::lock_guard lock(mutex_);
    if (std::exchange(offlineMode_, status) == status)
        return;
    signal([this] {
        offlineModeCallbacks_.call(getOfflineModeStatus());
        if (offlineMode_ == OFFLINE_MODE_OFF)
            submitUnreadyRequests();
    });
}

NetworkManager::OfflineModeStatus NetworkManagerImpl::getOfflineModeStatus() const
{
    const std::lock_guard lock(mutex_);
    return offlineMode_;
}

void NetworkManagerImpl::addOfflineModeStatusCallback(Callback<OfflineModeStatus> callback)
{
    const std::lock_guard lock(mutex_);
    offlineModeCallbacks_.add(callback);
}

void NetworkManagerImpl::removeOfflineModeStatusCallback(Callback<OfflineModeStatus> callback)
{
    const std::lock_guard lock(mutex_);
    offlineModeCallbacks_.remove(callback);
}

NetworkManager::NetworkReachabilityStatus NetworkManagerImpl::getNetworkReachabilityStatus() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<NetworkReachabilityStatus>(reachabilityProvider_.getNetworkReachabilityStatus());
}

void NetworkManagerImpl::addNetworkReachabilityStatusCallback(Callback<NetworkReachabilityStatus> callback)
{
    const std::lock_guard lock(mutex_);
    reachabilityProvider_.enable();
    reachabilityCallbacks_.add(callback);
}

void NetworkManagerImpl::removeNetworkReachabilityStatusCallback(Callback<NetworkReachabilityStatus> callback)
{
    const std::lock_guard lock(mutex_);
    reachabilityCallbacks_.remove(callback);
    if (reachabilityCallbacks_.empty())
        reachabilityProvider_.disable();
}

NetworkManager::NetworkErrorStatus NetworkManagerImpl::getNetworkErrorStatus() const
{
    const std::lock_guard lock(mutex_);
    return errorStatus_;
}

void NetworkManagerImpl::addNetworkErrorStatusCallback(Callback<NetworkErrorStatus> callback)
{
    const std::lock_guard lock(mutex_);
    errorCallbacks_.add(callback);
}

void NetworkManagerImpl::removeNetworkErrorStatusCallback(Callback<NetworkErrorStatus> callback)
{
    const std::lock_guard lock(mutex_);
    errorCallbacks_.remove(callback);
}

NetworkManager::NetworkActivityStatus NetworkManagerImpl::getNetworkActivityStatus() const
{
    const std::lock_guard lock(mutex_);
    return activeConnections_ == 0 ? NETWORK_IDLE : NETWORK_BUSY;
}

void NetworkManagerImpl::addNetworkActivityStatusCallback(Callback<NetworkActivityStatus> callback)
{
    const std::lock_guard lock(mutex_);
    activityCallbacks_.add(callback);
}

void NetworkManagerImpl::removeNetworkActivityStatusCallback(Callback<NetworkActivityStatus> callback)
{
    const std::lock_guard lock(mutex_);
    activityCallbacks_.remove(callback);
}

void NetworkManagerImpl::setNetworkSpeedCollector(vboost::weak_ptr<NetworkSpeedCollector> collector)
{
    const std::lock_guard lock(mutex_);
    speedCollector_ = std::move(collector);
}

} // namespace Network
