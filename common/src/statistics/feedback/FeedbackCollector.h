#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/statistics/feedback/FeedbackData.h"

#include <functional>
#include <list>

namespace Statistics::Feedback {

/// Completes one report with the time, the position and the radio surroundings, and sends it. Its destruction cancels
/// that. Main thread only.
class FeedbackRequest {
public:
    /// It may destroy the request.
    using Completion = vboost::callback<void(bool success)>;

    FeedbackRequest(vboost::shared_ptr<FeedbackData> report, Completion completion);

    void submit();
    void cancel();
    [[nodiscard]] bool isWorking() const { return outstanding_ > 0 || sendTask_.isWorking(); }

private:
    void onDeviceAnswered();
    void onFeedbackSendTaskReady(bool success);

    vboost::shared_ptr<FeedbackData> report_;
    Completion completion_;
    int outstanding_ = 0; ///< How many of the two device requests have yet to answer.
    Wireless::TelephonyNetworkInfoRequest cellRequest_;
    Wireless::WifiScanRequest wifiRequest_;
    Network::NetworkTaskHolder sendTask_;
};

/// Sends user reports one at a time, oldest first. A report that fails is not tried again; one that has not gone out
/// for want of a network waits for it, and so do those behind it. Owned by a shared pointer; its destruction drops the
/// reports without a word. Main thread only.
class FeedbackCollector : public vboost::enable_shared_from_this<FeedbackCollector> {
public:
    /// Called once for each report. It may hand in another, or destroy the collector.
    using Completion = std::function<void(bool success, bool queueEmpty)>;

    explicit FeedbackCollector(Completion completion) : completion_(std::move(completion)) {}

    void collectUserReport(vboost::shared_ptr<FeedbackData> report);

private:
    void onSendTaskDone(bool success);

    Completion completion_;
    std::list<FeedbackRequest> queue_;
};

} // namespace Statistics::Feedback
