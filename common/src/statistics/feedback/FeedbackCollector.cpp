/*
 * Keeps a queue of reports of which the front one is in work. Submitting it starts a cell and a
 * Wi-Fi request; the second answer starts the send task, whose end runs back through the
 * completion to the collector, which removes the report and submits the next.
 */
#include "common/src/statistics/feedback/FeedbackCollector.h"

#include "common/src/location/LocationManager.h"
#include "common/src/statistics/feedback/FeedbackSendTask.h"

namespace Statistics::Feedback {

FeedbackRequest::FeedbackRequest(vboost::shared_ptr<FeedbackData> report, Completion completion)
    : report_(std::move(report))
    , completion_(completion)
{}

void FeedbackRequest::submit()
{
    cancel();
    const KDtime now = kdTime();
    kdGmtime_r(&now, &report_->time);
    report_->position = Location::LocationManager::getInstance()->getLastLocation();

    // Both requests are counted before either starts, so one early answer cannot send the report
    // without the other.
    outstanding_ = 2;
    cellRequest_.start([this](const Wireless::TelephonyNetworkInfo::SharedPtr& cell) {
        report_->cell = *cell;
        onDeviceAnswered();
    });
    wifiRequest_.start([this](const Wireless::WifiScanResults& networks) {
        report_->wifiNetworks = networks;
        onDeviceAnswered();
    });
}

void FeedbackRequest::cancel()
{
    outstanding_ = 0;
    cellRequest_.cancel();
    wifiRequest_.cancel();
    sendTask_.cancel();
}

void FeedbackRequest::onDeviceAnswered()
{
    if (--outstanding_ > 0)
        return;
    const auto task = vboost::make_shared<FeedbackSendTask>(report_);
    task->setCompletion([this](bool success) { onFeedbackSendTaskReady(success); });
    sendTask_.submit(task);
}

void FeedbackRequest::onFeedbackSendTaskReady(bool success)
{
    // The completion must come last: onSendTaskDone pops this request off the queue and thereby
    // destroys it.
    sendTask_.onFinished();
    completion_(success);
}

void FeedbackCollector::collectUserReport(vboost::shared_ptr<FeedbackData> report)
{
    // The callbacks of a request capture its address, so the queue has to be a list, which never
    // moves its elements.
    queue_.emplace_back(std::move(report), vboost::bind<&FeedbackCollector::onSendTaskDone>(this));
    if (queue_.size() == 1)
        queue_.front().submit();
}

void FeedbackCollector::onSendTaskDone(bool success)
{
    queue_.pop_front();

    const auto self = weak_from_this();
    // The callback may destroy the collector, and `completion_` with it, so a local copy is called
    // and `self` tells whether members may still be touched.
    const Completion completion = completion_;
    completion(success, queue_.empty());
    // If the callback handed in a report while the queue was empty, collectUserReport has already
    // submitted it; isWorking prevents a second start.
    if (!self.expired() && !queue_.empty() && !queue_.front().isWorking())
        queue_.front().submit();
}

} // namespace Statistics::Feedback
