/*
 * Starts a connection at once while there is room and otherwise parks it in a queue ordered by
 * deadline. It leaves the queue when a running one is cancelled and hands over its slot, when its
 * allowance runs out and there is room below the top limit, or when it is cancelled itself. The
 * queue, the index by pointer and the alarms refer to one another by iterator and pointer, so they
 * must change together, under the shared mutex.
 */
#include "common/src/network/PriorityManager.h"

#include "common/src/network/NetworkTask.h"

#include <algorithm>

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
        // The connection's cancel() may re-enter this method through the recursive mutex. Checking
        // what erase() removed keeps one slot from being handed on twice.
        if (running_.erase(connection) > 0 && !queue_.empty())
            promote(queue_.begin());
    } else if (const auto found = waiting_.find(connection.get()); found != waiting_.end()) {
        leaveQueue(found->second);
    }
}

void PriorityManager::enqueue(const Connection& connection)
{
    const Pal::Nanoseconds allowance = getTimeoutForPriority(connection->getPriority());
    Alarm& alarm = alarmOfThisThread();
    // The alarm counts from now, the queue's key from the creation. A normal connection created 3
    // s ago is due in 10 s, but sorts as if it were due in 7 s.
    const auto due = alarm.due.emplace(Pal::monotonicNow() + allowance, connection.get());
    waiting_[connection.get()] =
        queue_.emplace(connection->getCreationTime() + allowance, Waiting{connection, &alarm, due});
    // Only a new earliest allowance moves the timer; for a later one it already fires soon enough.
    if (due == alarm.due.begin())
        alarm.timer.start(Util::Timer::ONESHOT, allowance);
}

PriorityManager::Alarm& PriorityManager::alarmOfThisThread()
{
    for (const auto& alarm : alarms_) {
        if (alarm->thread.isOnBoundThread())
            return *alarm;
    }
    // Held by pointer, so that the addresses kept in the waiting entries survive growth of the
    // vector.
    return *alarms_.emplace_back(std::make_unique<Alarm>(*this));
}

void PriorityManager::onAlarm(Alarm& alarm)
{
    const auto self = weak_from_this().lock();
    if (!self)
        return;
    const std::lock_guard lock(mutex_);
    // Those queued meanwhile wait for the next pump, as their own timers would have. Each start may cancel others.
    const Pal::Nanoseconds now = Pal::monotonicNow();
    // Pointers and not iterators are collected, because a start below may cancel others and so
    // erase their entries.
    std::vector<const BaseConnection*> expired;
    for (auto due = alarm.due.begin(); due != alarm.due.end() && due->first <= now; ++due)
        expired.push_back(due->second);
    for (const BaseConnection* connection : expired) {
        const auto found = waiting_.find(connection);
        if (found == waiting_.end())
            continue;
        Waiting& waiting = found->second->second;
        // The same address may have been queued anew since it was collected, under another alarm
        // or with a later allowance.
        if (waiting.alarm != &alarm || waiting.allowance->first > now)
            continue;
        alarm.due.erase(waiting.allowance);
        waiting.alarm = nullptr;
        // Without room it stays queued with no alarm, and then only a cancelled connection's slot
        // lets it start.
        if (running_.size() < topLimit_)
            promote(found->second);
    }
    if (alarm.due.empty()) {
        // A timer's own callback may destroy it. A thread keeps no alarm while nothing that it queued waits.
        std::erase_if(alarms_, [&](const auto& kept) { return kept.get() == &alarm; });
        return;
    }
    const Pal::Nanoseconds next = alarm.due.begin()->first;
    alarm.timer.start(Util::Timer::ONESHOT, std::max(next - Pal::monotonicNow(), Pal::Nanoseconds(0)));
}

void PriorityManager::promote(Queue::iterator entry)
{
    // Copied first, since leaveQueue() destroys the entry. The slot is taken before the call
    // reaches the other thread, so that nobody else gets it meanwhile.
    const Connection connection = entry->second.connection;
    leaveQueue(entry);
    running_.insert(connection);

    connection->performOnCallerThread([weakSelf = weak_from_this(), connection] {
        if (const auto self = weakSelf.lock()) {
            const std::lock_guard lock(self->mutex_);
            // A cancel() that came before this call has removed the connection, which must then
            // not start.
            if (self->running_.count(connection) > 0)
                connection->start();
        }
    });
}

void PriorityManager::leaveQueue(Queue::iterator entry)
{
    // The alarm's timer stays as it is: firing early, it finds nothing due and waits for the next allowance.
    if (Alarm* alarm = entry->second.alarm)
        alarm->due.erase(entry->second.allowance);
    waiting_.erase(entry->second.connection.get());
    queue_.erase(entry);
}

} // namespace Network
