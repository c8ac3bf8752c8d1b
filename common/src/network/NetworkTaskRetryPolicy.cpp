/*
 * Decides after an attempt whether another is worth making, and when. isNeedRetry() weighs the
 * latest status and the retries used; performRetry() then stores the caller's callback and waits
 * either for a timer or, with no network, for a reachability change. Both ways meet in retry().
 * The optional limit on a whole submission is separate and starts in onSubmit().
 */
#include "common/src/network/NetworkTaskRetryPolicy.h"

#include "common/src/network/NetworkTask.h"
#include "pal/http/HttpConnection.h"

#include <algorithm>
#include <utility>

namespace Network {

NetworkTaskBasicRetryPolicy::NetworkTaskBasicRetryPolicy(int retryDelayMs, int maxRetries, bool taskTimeout)
    : retryDelay_(std::max(retryDelayMs, 0))
    , maxRetries_(maxRetries)
    , taskTimeout_(taskTimeout)
{}

NetworkTaskBasicRetryPolicy::~NetworkTaskBasicRetryPolicy()
{
    unsubscribe();
}

int NetworkTaskBasicRetryPolicy::retriesFromServer(int count)
{
    // Let through before the clamp, which would turn a value outside its range into a finite
    // count.
    if (count == ENDLESS_RETRIES)
        return ENDLESS_RETRIES;
    return std::clamp(count, 0, MAX_SERVER_RETRIES);
}

std::chrono::seconds NetworkTaskBasicRetryPolicy::retryTimeFromServer(int seconds)
{
    return std::clamp(std::chrono::seconds(seconds), std::chrono::seconds::zero(), MAX_SERVER_RETRY_TIME);
}

void NetworkTaskBasicRetryPolicy::onSubmit(Callback onTimeout)
{
    if (!taskTimeout_ || maxRetries_ == ENDLESS_RETRIES)
        return;
    const auto perAttempt = retryDelay_ + std::chrono::milliseconds(HttpRequest::DEFAULT_TIMEOUT_MS);
    timeoutTimer_.emplace(std::move(onTimeout)).start(Util::Timer::ONESHOT, maxRetries_ * perAttempt);
}

bool NetworkTaskBasicRetryPolicy::isRetryCondition() const
{
    // A reply beyond its cap would come as large again.
    if (status_ == STATUS_NO_CONNECTIVITY || status_ == 0 || status_ == HttpConnection::STATUS_BODY_TOO_LARGE)
        return false;
    // So 408, 503 and an ordinary transport error such as -1 are retried, while 304 and 404 are
    // final.
    return status_ == HTTP_REQUEST_TIMEOUT || status_ < HTTP_OK || status_ >= HTTP_INTERNAL_SERVER_ERROR;
}

bool NetworkTaskBasicRetryPolicy::isNeedRetry() const
{
    if (maxRetries_ == NO_RETRIES || !isRetryCondition())
        return false;
    // With a maximum of 5, the first failure finds 0 retries used and the sixth finds 5, so there
    // are at most six attempts.
    return maxRetries_ == ENDLESS_RETRIES || retryCount_ < maxRetries_;
}

void NetworkTaskBasicRetryPolicy::performRetry(Callback onRetry)
{
    ++retryCount_;
    onRetry_ = std::move(onRetry);
    NetworkManager* manager = NetworkManager::existingInstance();
    if (!manager)
        return;
    if (manager->getNetworkReachabilityStatus() == NetworkManager::NOT_REACHABLE)
        subscribe(*manager);
    else
        retryTimer_.emplace([this] { retry(); }).start(Util::Timer::ONESHOT, nextDelay());
}

std::chrono::milliseconds NetworkTaskBasicRetryPolicy::nextDelay()
{
    // Endless retries ignore the constructor's delay.
    return maxRetries_ == ENDLESS_RETRIES ? endlessDelay_.onFailure() : retryDelay_;
}

void NetworkTaskBasicRetryPolicy::subscribe(NetworkManager& manager)
{
    // Needed before subscribing, as onNetworkReachabilityChanged() uses it unchecked.
    if (!ownThread_)
        ownThread_.emplace();
    subscribed_ = true;
    manager.addNetworkReachabilityStatusCallback(
        vboost::bind<&NetworkTaskBasicRetryPolicy::onNetworkReachabilityChanged>(this));

    // The network may have come back since it was asked, and subscribing reports no change.
    if (const auto status = manager.getNetworkReachabilityStatus(); status != NetworkManager::NOT_REACHABLE)
        ownThread_->post([this, status] { onNetworkReachabilityChanged(status); });
}

void NetworkTaskBasicRetryPolicy::unsubscribe()
{
    // The flag is cleared even when the manager is gone, and a repeated call does nothing.
    if (NetworkManager* manager = NetworkManager::existingInstance(); std::exchange(subscribed_, false) && manager) {
        manager->removeNetworkReachabilityStatusCallback(
            vboost::bind<&NetworkTaskBasicRetryPolicy::onNetworkReachabilityChanged>(this));
    }
}

void NetworkTaskBasicRetryPolicy::onNetworkReachabilityChanged(NetworkManager::NetworkReachabilityStatus status)
{
    if (status == NetworkManager::NOT_REACHABLE)
        return;
    ownThread_->asyncPerformIfDifferentThread([this] {
        unsubscribe();
        retry();
    });
}

void NetworkTaskBasicRetryPolicy::retry()
{
    // Taken out before it runs: a posted wake-up and the subscription's own may both arrive, and
    // the second then finds nothing to call.
    if (const Callback onRetry = std::exchange(onRetry_, nullptr))
        onRetry();
}

} // namespace Network
