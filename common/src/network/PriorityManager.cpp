#include "common/src/network/PriorityManager.h"

#include "common/src/network/NetworkTask.h"

namespace Network {

using namespace std::chrono_literals;

PriorityManager::PriorityManager(std::size_t limit, std::size_t topLimit, std::recursive_mutex& mutex)
    : limit_(limit)
    , topLimit_(topLimit)
    , mutex_(mutex)
{}

Pal::Nanoseconds PriorityManager::getTimeoutForPriority(int priority)
{
    switch (priority) {
    case PRIORITY_LOW:
        return 20s;
    case PRIORITY_NORMAL:
        return 10s;
    case PRIORITY_HIGH:
        return 5s;
    default:
        return 0s;
    }
}

void PriorityManager::start(const Connection& connection)
{
    const std::lock_guard lock(mutex_);
    if (running_.size() < (connection->getPriority() == PRIORITY_TOP ? topLimit_ : limit_)) {
        running_.insert(connection);
        connection->start();
    } else {
        enqueue(connection);
    }
}

void PriorityManager::cancel(const Connection& connection)
{
    const std::lock_guard lock(mutex_);
    if (running_.count(connection) > 0) {
        connection->cancel();
        if (running_.erase(connection) > 0 && !queue_.empty())
            promote(queue_.begin());
    } else if (const auto found = waiting_.find(connection.get()); found != waiting_.end()) {
        queue_.erase(found->second);
        waiting_.erase(found);
    }
}

void PriorityManager::enqueue(const Connection& connection)
{
    const Pal::Nanoseconds allowance = getTimeoutForPriority(connection->getPriority());
    auto timer = std::make_unique<Util::Timer>([this, key = connection.get()] { handleTimerFired(key); });
    timer->start(Util::Timer::ONESHOT, allowance);
    waiting_[connection.get()] =
        queue_.emplace(connection->getCreationTime() + allowance, ConnectionHolder{connection, std::move(timer)});
}

void PriorityManager::handleTimerFired(const BaseConnection* connection)
{
    const std::lock_guard lock(mutex_);
    if (const auto found = waiting_.find(connection); found != waiting_.end() && running_.size() < topLimit_)
        promote(found->second);
}

void PriorityManager::promote(Queue::iterator entry)
{
    // The holder travels with the call, so that its timer ends on the thread on which it fires.
    auto holder = vboost::make_shared<ConnectionHolder>(std::move(entry->second));
    const Connection connection = holder->connection;
    queue_.erase(entry);
    waiting_.erase(connection.get());
    running_.insert(connection);

    connection->performOnCallerThread([weakSelf = weak_from_this(), holder = std::move(holder)] {
        holder->allowance.reset();
        if (const auto self = weakSelf.lock()) {
            const std::lock_guard lock(self->mutex_);
            if (self->running_.count(holder->connection) > 0)
                holder->connection->start();
        }
    });
}

} // namespace Network
