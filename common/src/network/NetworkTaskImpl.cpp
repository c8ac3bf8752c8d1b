/*
 * Carries one submission from queue to result. schedule() hands the record to the priority
 * manager, and start() opens a connection for each attempt; that connection's callbacks feed the
 * policy and the task, and onFinished() either arranges another attempt or calls finish().
 * finished_, abandoned_ and schedules_ are the shared state by which late calls from timers,
 * queued work and connections recognise that they no longer apply.
 */
#include "common/src/network/NetworkTaskImpl.h"

#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "common/src/network/NetworkTaskWriter.h"
#include "pal/http/HttpConnection.h"

#include <utility>

namespace Network {

namespace {

constexpr std::uint64_t LAST_REQUEST_ID = 1'000'000;
constexpr int STATUS_NOT_STARTED = -1;

int nextRequestId()
{
    static std::atomic<std::uint64_t> issued = 0;
    // Ids run from 0 to 1,000,000: the counter value 1,000,001 gives 0 again, and the remainder
    // fits an int.
    return static_cast<int>(issued++ % (LAST_REQUEST_ID + 1));
}

} // namespace

NetworkTaskImpl::NetworkTaskImpl(vboost::shared_ptr<NetworkTask> task,
                                 vboost::shared_ptr<NetworkTaskRetryPolicy> policy, Owner& owner,
                                 vboost::weak_ptr<PriorityManager> priorityManager,
                                 vboost::weak_ptr<NetworkSpeedCollector> speedCollector)
    : task_(std::move(task))
    , policy_(std::move(policy))
    , owner_(owner)
    , priorityManager_(std::move(priorityManager))
    , speedCollector_(std::move(speedCollector))
    , id_(nextRequestId())
{}

void NetworkTaskImpl::onSubmit()
{
    policy_->onSubmit(whileLive(&NetworkTaskImpl::onTimeout));
}

void NetworkTaskImpl::schedule(Pal::Nanoseconds time)
{
    creationTime_ = time;
    priority_ = task_->getPriority();
    // Cleared before the call below, because whileLive() would skip a finished record; abandoned_
    // stays, so an abandoned one is not revived.
    finished_ = false;
    waitingToRetry_ = false;
    ++schedules_;
    performOnCallerThread(whileLive(&NetworkTaskImpl::doSchedule));
}

void NetworkTaskImpl::abandon()
{
    abandoned_ = true;
    // Captures the record itself, as whileLive() would now refuse the call and the record would
    // not be withdrawn from the priority manager.
    performOnCallerThread([self = shared_from_this()] { self->unschedule(); });
}

void NetworkTaskImpl::giveUp(int status)
{
    // Posted also on the same thread, so that the task does not hear of its end inside a submission.
    abandoned_ = true;
    callerThread_.post([self = shared_from_this(), status] { self->task_->onFinished(status); });
}

void NetworkTaskImpl::failWithoutNetwork()
{
    // Finished, so that the time limit does not end it a second time.
    finished_ = true;
    // The count of schedules is noted now: if it is 0 here and schedule() makes it 1 before this
    // runs, the task is on its way out and hears nothing.
    callerThread_.post([self = shared_from_this(), schedules = schedules_.load()] {
        if (!self->abandoned_ && self->schedules_ == schedules)
            self->task_->onFinished(STATUS_NO_CONNECTIVITY);
    });
}

void NetworkTaskImpl::start()
{
    if (!isLive())
        return;
    // Otherwise an attempt that ends without a response would be judged by the last one's status
    // code.
    responseReceived_ = false;
    const auto request = task_->issueRequest();
    // Building the request may have cancelled the task.
    if (!isLive())
        return;
    task_->getWriter()->setRequest(request);

    const auto collector =
        task_->needToGatherStatistics() ? speedCollector_ : vboost::weak_ptr<NetworkSpeedCollector>();
    connection_ = vboost::make_shared<HttpConnection>(request, collector, id_);
    connection_->setOnResponseReceivedCallback(vboost::bind<&NetworkTaskImpl::onResponseRecieved>(this));
    connection_->setOnBodyDataReceivedCallback(vboost::bind<&NetworkTaskImpl::onBodyDataRecieved>(this),
                                               !task_->recieveResponseBodyByParts());
    connection_->setBodyCap(task_->getReplyCap());
    connection_->setOnFinishedCallback(vboost::bind<&NetworkTaskImpl::onFinished>(this));
    if (!connection_->start())
        callerThread_.post(whileLive(&NetworkTaskImpl::onStartFailed));
    owner_.onTaskNetworkActivityChanged(NetworkManager::NETWORK_BUSY);
}

void NetworkTaskImpl::cancel()
{
    if (const auto connection = std::exchange(connection_, nullptr)) {
        connection->cancel();
        owner_.onTaskNetworkActivityChanged(NetworkManager::NETWORK_IDLE);
    }
}

void NetworkTaskImpl::performOnCallerThread(std::function<void()> call)
{
    callerThread_.asyncPerformIfDifferentThread(std::move(call));
}

std::function<void()> NetworkTaskImpl::whileLive(void (NetworkTaskImpl::*method)())
{
    // Holds the record weakly because the policy, which the record owns, stores such calls; a
    // strong reference would keep both alive in a circle.
    return [weakSelf = weak_from_this(), method] {
        if (const auto self = weakSelf.lock(); self && self->isLive())
            (*self.*method)();
    };
}

void NetworkTaskImpl::doSchedule()
{
    if (const auto priorityManager = priorityManager_.lock())
        priorityManager->start(shared_from_this());
}

void NetworkTaskImpl::unschedule()
{
    if (const auto priorityManager = priorityManager_.lock())
        priorityManager->cancel(shared_from_this());
}

void NetworkTaskImpl::onResponseRecieved(ConnectionPtr, vboost::shared_ptr<HttpResponse> response)
{
    if (!isLive())
        return;
    const auto self = shared_from_this();
    responseReceived_ = true;
    statusCode_ = response->getStatusCode();
    policy_->onStatusCodeRecieved(statusCode_);
    task_->onResponseRecieved(std::move(response));
}

void NetworkTaskImpl::onBodyDataRecieved(ConnectionPtr, vboost::shared_ptr<DataChunk> chunk)
{
    const auto self = shared_from_this();
    if (isLive() && responseReceived_ && isSuccess(statusCode_))
        task_->onBytesReceived(chunk->bytes);
}

void NetworkTaskImpl::onFinished(ConnectionPtr, int status)
{
    const auto self = shared_from_this();
    unschedule();
    if (!isLive())
        return;
    // A transport error outranks the code received: 200 followed by -7 is judged as -7, while 503
    // with transport status 0 stays 503 and may be retried.
    if (status != 0 || !responseReceived_) {
        statusCode_ = status;
        policy_->onStatusCodeRecieved(status);
    }
    if (policy_->isNeedRetry()) {
        waitingToRetry_ = true;
        policy_->performRetry(whileLive(&NetworkTaskImpl::onRetry));
        if (!priorityManager_.expired())
            owner_.onTaskImplWaitingToRetry(self);
    } else {
        finish(statusCode_, status);
    }
}

void NetworkTaskImpl::onStartFailed()
{
    onFinished(connection_, STATUS_NOT_STARTED);
}

void NetworkTaskImpl::onRetry()
{
    waitingToRetry_ = false;
    task_->onRetried();
    // onRetried() may have cancelled the task. Calling doSchedule() rather than schedule() keeps
    // the first creation time and priority, so time spent on failed attempts counts against the
    // deadline.
    if (isLive())
        doSchedule();
}

void NetworkTaskImpl::onTimeout()
{
    unschedule();
    if (isLive())
        finish(STATUS_TASK_TIMED_OUT, STATUS_TASK_TIMED_OUT);
}

void NetworkTaskImpl::finish(int taskStatus, int transportStatus)
{
    // Set before the task is told, so that a timer firing later does nothing.
    finished_ = true;
    task_->onFinished(taskStatus);
    // owner_ is a plain reference, so an expired priority manager, which the manager holds, is the
    // sign that the owner must not be called.
    if (!priorityManager_.expired())
        owner_.onTaskImplCompleted(shared_from_this(), transportStatus);
}

} // namespace Network
