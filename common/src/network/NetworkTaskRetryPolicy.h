#pragma once

#include "common/src/network/NetworkManager.h"
#include "common/src/network/RetryBackoff.h"
#include "common/src/util/ThreadCallback.h"
#include "common/src/util/Timer.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace Network {

/// Decides whether a failed attempt is followed by another, and when. One object serves one submission, on the
/// submitting thread. Its callbacks may destroy it.
class NetworkTaskRetryPolicy {
public:
    using Callback = std::function<void()>;

    virtual ~NetworkTaskRetryPolicy() = default;

    /// A policy with a limit on the whole submission starts counting here.
    virtual void onSubmit(Callback onTimeout) = 0;

    /// A response's status code, or the transport's status when the transfer failed.
    virtual void onStatusCodeRecieved(int status) = 0;

    /// Whether the last status is worth retrying.
    [[nodiscard]] virtual bool isRetryCondition() const = 0;
    [[nodiscard]] virtual bool isNeedRetry() const = 0;

    /// Calls back when the next attempt may start.
    virtual void performRetry(Callback onRetry) = 0;
};

/// Retries server errors and transport errors, but not a reply beyond its cap, after a delay or, without a network, as
/// soon as there is one. A limited number of retries keeps its delay; retries without end wait longer each time, from
/// the delay up to RetryBackoff's cap, so that a server that fails for hours is not asked once a second.
class NetworkTaskBasicRetryPolicy : public NetworkTaskRetryPolicy {
public:
    static constexpr int DEFAULT_DELAY_MS = 1000;
    static constexpr int DEFAULT_RETRIES = 5;
    static constexpr int ENDLESS_RETRIES = -1;

    /// Two means two retries, but one means none: that is how requesters ask for a single attempt.
    static constexpr int NO_RETRIES = 1;

    /// The shortest delay that a server may set, so that it cannot have itself flooded when it fails.
    static constexpr int MIN_DELAY_MS = 1000;
    static_assert(std::chrono::milliseconds(MIN_DELAY_MS) == RetryBackoff::FIRST_DELAY);

    /// An hour's worth at the shortest delay: the most retries that a server may ask for.
    static constexpr int MAX_SERVER_RETRIES = 3600;

    /// The same hour, for a server that says how long to go on retrying instead of how often.
    static constexpr std::chrono::seconds MAX_SERVER_RETRY_TIME =
        std::chrono::duration_cast<std::chrono::seconds>(MAX_SERVER_RETRIES * std::chrono::milliseconds(MIN_DELAY_MS));

    /// With `taskTimeout` the submission is limited to `maxRetries` times the delay and the request timeout. A delay
    /// below zero is taken as none.
    NetworkTaskBasicRetryPolicy(int retryDelayMs, int maxRetries, bool taskTimeout = false);
    ~NetworkTaskBasicRetryPolicy() override;

    /// A count of retries that a server sets, for the constructor: -1 retries without end (at least MIN_DELAY_MS
    /// apart), another negative one means none, and a count above MAX_SERVER_RETRIES is cut to it.
    [[nodiscard]] static int retriesFromServer(int count);

    /// A delay that a server sets, for the constructor: one below MIN_DELAY_MS is raised to it.
    [[nodiscard]] static int delayFromServer(int delayMs) { return std::max(delayMs, MIN_DELAY_MS); }

    /// A time for retrying that a server sets: a negative one means none, and one above MAX_SERVER_RETRY_TIME is cut
    /// to it.
    [[nodiscard]] static std::chrono::seconds retryTimeFromServer(int seconds);

    void onSubmit(Callback onTimeout) override;
    void onStatusCodeRecieved(int status) override { status_ = status; }
    [[nodiscard]] bool isRetryCondition() const override;
    [[nodiscard]] bool isNeedRetry() const override;
    void performRetry(Callback onRetry) override;

protected:
    [[nodiscard]] int getStatus() const { return status_; }

private:
    void subscribe(NetworkManager& manager);
    void unsubscribe();
    void onNetworkReachabilityChanged(NetworkManager::NetworkReachabilityStatus status);
    void retry();
    [[nodiscard]] std::chrono::milliseconds nextDelay();

    std::chrono::milliseconds retryDelay_;
    RetryBackoff endlessDelay_{retryDelay_};
    int maxRetries_;
    bool taskTimeout_;
    int status_ = 0;
    int retryCount_ = 0;
    bool subscribed_ = false;
    Callback onRetry_;

    // Made when first needed: most submissions need none of them.
    std::optional<Util::Timer> retryTimer_;
    std::optional<Util::Timer> timeoutTimer_;
    std::optional<Util::ThreadCallback> ownThread_;
};

} // namespace Network
