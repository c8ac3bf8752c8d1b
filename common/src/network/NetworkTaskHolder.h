#pragma once

#include "pal/vboost/vboost.h"

namespace Network {

class NetworkTask;
class NetworkTaskRetryPolicy;

/// A requester's slot for one task in flight; destroying it cancels the task. Used on its owner's thread.
class NetworkTaskHolder {
public:
    NetworkTaskHolder() = default;
    NetworkTaskHolder(const NetworkTaskHolder&) = delete;
    NetworkTaskHolder& operator=(const NetworkTaskHolder&) = delete;
    ~NetworkTaskHolder();

    /// Each of these releases the task held before without cancelling it. The first retries five times.
    void submit(vboost::shared_ptr<NetworkTask> task);
    void submit(vboost::shared_ptr<NetworkTask> task, vboost::shared_ptr<NetworkTaskRetryPolicy> policy);
    void submitInfRetries(vboost::shared_ptr<NetworkTask> task);
    void submitNoRetries(vboost::shared_ptr<NetworkTask> task);

    /// The task is not told.
    void cancel();

    /// Empties the slot; the owner calls it when the task reports its end.
    void onFinished() { task_.reset(); }

    [[nodiscard]] bool isWorking() const { return task_ != nullptr; }

private:
    vboost::shared_ptr<NetworkTask> task_;
};

} // namespace Network
