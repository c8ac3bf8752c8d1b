#pragma once

#include "common/src/util/ThreadCallback.h"
#include "common/src/util/Timer.h"
#include "pal/core/Clock.h"
#include "pal/vboost/unordered.h"
#include "pal/vboost/vboost.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Network {

/// Limits how many connections run at once. The others wait in order of deadline, which is the creation time plus an
/// allowance that shrinks with priority. A connection keeps its slot until it is cancelled.
///
/// Each connection is passed to start() and cancel() on its own thread, and is called there with the mutex held.
/// Owned by a shared pointer.
class PriorityManager : public vboost::enable_shared_from_this<PriorityManager> {
public:
    class BaseConnection {
    public:
        virtual ~BaseConnection() = default;

        virtual void start() = 0;
        virtual void cancel() = 0;
        [[nodiscard]] virtual int getPriority() const = 0;
        /// A time of `Pal::monotonicNow`, as are the allowances, so that a step of the wall clock moves no deadline.
        [[nodiscard]] virtual Pal::Nanoseconds getCreationTime() const = 0;

        /// Runs the call on the connection's own thread: at once when that is the calling one.
        virtual void performOnCallerThread(std::function<void()> call) = 0;
    };

    using Connection = vboost::shared_ptr<BaseConnection>;

    /// Between `limit` and `topLimit` only connections of the top priority start, and those whose allowance ran out.
    PriorityManager(std::size_t limit, std::size_t topLimit, std::recursive_mutex& mutex);

    static Pal::Nanoseconds getTimeoutForPriority(int priority);

    void start(const Connection& connection);

    /// A running connection hands its slot to the first waiting one, whatever the limits say.
    void cancel(const Connection& connection);

private:
    using Allowances = std::multimap<Pal::Nanoseconds, const BaseConnection*>;

    /// The allowances of the connections that one thread queued, under one timer of that thread, which is armed for
    /// the earliest of them or earlier. A platform timer for each waiting connection would cost a round trip to Java
    /// and a place in its timer queue for every request that waits.
    struct Alarm {
        explicit Alarm(PriorityManager& manager) : timer([&manager, this] { manager.onAlarm(*this); }) {}

        Util::ThreadCallback thread; ///< Tells whether the calling thread is the one that queued them.
        Util::Timer timer;
        Allowances due;
    };

    struct Waiting {
        Connection connection;
        Alarm* alarm; ///< Null once the allowance has run out.
        Allowances::iterator allowance;
    };
    using Queue = std::multimap<Pal::Nanoseconds, Waiting>;

    void enqueue(const Connection& connection);
    Alarm& alarmOfThisThread();
    void onAlarm(Alarm& alarm);
    void promote(Queue::iterator entry);
    void leaveQueue(Queue::iterator entry);

    std::size_t limit_;
    std::size_t topLimit_;
    std::recursive_mutex& mutex_;
    vboost::unordered_set<Connection> running_;
    Queue queue_;
    vboost::unordered_map<const BaseConnection*, Queue::iterator> waiting_;
    std::vector<std::unique_ptr<Alarm>> alarms_;
};

} // namespace Network
