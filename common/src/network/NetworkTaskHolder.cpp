/*
 * Passes a requester's task to the network manager and keeps a reference, by which cancel() names
 * it later; every submit variant ends in the two-argument submit().
 */
#include "common/src/network/NetworkTaskHolder.h"

#include "common/src/network/NetworkTaskRetryPolicy.h"

#include <utility>

namespace Network {

namespace {

using BasicPolicy = NetworkTaskBasicRetryPolicy;

vboost::shared_ptr<NetworkTaskRetryPolicy> retrying(int maxRetries)
{
    return vboost::make_shared<BasicPolicy>(BasicPolicy::DEFAULT_DELAY_MS, maxRetries);
}

} // namespace

NetworkTaskHolder::~NetworkTaskHolder()
{
    cancel();
}

void NetworkTaskHolder::submit(vboost::shared_ptr<NetworkTask> task)
{
    submit(std::move(task), retrying(BasicPolicy::DEFAULT_RETRIES));
}

void NetworkTaskHolder::submit(vboost::shared_ptr<NetworkTask> task, vboost::shared_ptr<NetworkTaskRetryPolicy> policy)
{
    task_ = std::move(task);
    // A null task only empties the slot.
    if (task_)
        NetworkManager::getInstance()->submit(task_, std::move(policy));
}

void NetworkTaskHolder::submitInfRetries(vboost::shared_ptr<NetworkTask> task)
{
    submit(std::move(task), retrying(BasicPolicy::ENDLESS_RETRIES));
}

void NetworkTaskHolder::submitNoRetries(vboost::shared_ptr<NetworkTask> task)
{
    submit(std::move(task), retrying(BasicPolicy::NO_RETRIES));
}

void NetworkTaskHolder::cancel()
{
    // The slot is emptied first, so isWorking() is already false during the manager's call, while
    // the local reference keeps the task alive until that call returns.
    const auto task = std::exchange(task_, nullptr);
    if (NetworkManager* manager = NetworkManager::existingInstance(); manager && task)
        manager->cancel(task);
}

} // namespace Network
