#pragma once

#include "common/src/network/NetworkManager.h"
#include "common/src/network/NetworkTask.h"
#include "common/src/network/PriorityManager.h"
#include "common/src/util/ThreadCallback.h"

#include <atomic>

namespace Network {

class HttpConnection;

/// One submission of a task: runs its attempts one after the other, and reports the end to the task and then to the
/// manager. Everything happens on the submitting thread; schedule() and abandon() move there from any other.
class NetworkTaskImpl final : public NetworkTask::State,
                              public PriorityManager::BaseConnection,
                              public vboost::enable_shared_from_this<NetworkTaskImpl> {
public:
    /// The manager, as its records see it.
    class Owner {
    public:
        /// The status is the transport's, so 0 for an HTTP error.
        virtual void onTaskImplCompleted(const vboost::shared_ptr<NetworkTaskImpl>& record, int status) = 0;
        virtual void onTaskNetworkActivityChanged(NetworkManager::NetworkActivityStatus status) = 0;

        /// An attempt has failed, and the policy will call for the next one.
        virtual void onTaskImplWaitingToRetry(const vboost::shared_ptr<NetworkTaskImpl>& record) = 0;

    protected:
        ~Owner() = default;
    };

    NetworkTaskImpl(vboost::shared_ptr<NetworkTask> task, vboost::shared_ptr<NetworkTaskRetryPolicy> policy,
                    Owner& owner, vboost::weak_ptr<PriorityManager> priorityManager,
                    vboost::weak_ptr<NetworkSpeedCollector> speedCollector);

    [[nodiscard]] const vboost::shared_ptr<NetworkTask>& getTask() const { return task_; }
    [[nodiscard]] bool isAbandoned() const { return abandoned_; }

    /// Between a failed attempt and the next one.
    [[nodiscard]] bool isWaitingToRetry() const { return waitingToRetry_; }

    /// Whether the requester kept no reference to the task when it handed it over.
    [[nodiscard]] bool isForgottenByRequester() const { return forgottenByRequester_; }
    void setForgottenByRequester(bool forgotten) { forgottenByRequester_ = forgotten; }

    /// Starts the policy's limit on the whole submission, if it has one.
    void onSubmit();

    /// Queues the first attempt, with a deadline that counts from `time`. A finished record starts afresh.
    void schedule(Pal::Nanoseconds time);

    /// Ends the submission without telling the task.
    void abandon();

    /// Ends a submission that was never sent, telling the task `status` later on its thread, but not the owner.
    void giveUp(int status);

    /// For a submission that waits for the network: tells the task later on its thread that there was no
    /// connectivity, unless it has been scheduled or abandoned by then. The record stays ready to be scheduled.
    void failWithoutNetwork();

    /// For the owner's destructor: as abandon(), but calls nobody.
    void orphan() { abandoned_ = true; }

    void start() override;
    void cancel() override;
    [[nodiscard]] int getPriority() const override { return priority_; }
    [[nodiscard]] Pal::Nanoseconds getCreationTime() const override { return creationTime_; }
    void performOnCallerThread(std::function<void()> call) override;

private:
    using ConnectionPtr = vboost::shared_ptr<HttpConnection>;

    /// A call that does nothing once the submission is over, and keeps the record alive while it runs.
    std::function<void()> whileLive(void (NetworkTaskImpl::*method)());
    [[nodiscard]] bool isLive() const { return !finished_ && !abandoned_; }

    void doSchedule();
    void unschedule();
    void onResponseRecieved(ConnectionPtr connection, vboost::shared_ptr<HttpResponse> response);
    void onBodyDataRecieved(ConnectionPtr connection, vboost::shared_ptr<DataChunk> chunk);
    void onFinished(ConnectionPtr connection, int status);
    void onStartFailed();
    void onRetry();
    void onTimeout();
    void finish(int taskStatus, int transportStatus);

    const vboost::shared_ptr<NetworkTask> task_;
    vboost::shared_ptr<NetworkTaskRetryPolicy> policy_;
    Owner& owner_;
    const vboost::weak_ptr<PriorityManager> priorityManager_;
    const vboost::weak_ptr<NetworkSpeedCollector> speedCollector_;
    const int id_;

    int priority_ = PRIORITY_NORMAL;
    Pal::Nanoseconds creationTime_{};
    ConnectionPtr connection_;
    bool responseReceived_ = false;
    bool forgottenByRequester_ = false;
    int statusCode_ = 0;
    std::atomic<bool> finished_ = false;
    std::atomic<bool> abandoned_ = false;
    std::atomic<bool> waitingToRetry_ = false;
    std::atomic<unsigned> schedules_ = 0;
    Util::ThreadCallback callerThread_;
};

} // namespace Network
