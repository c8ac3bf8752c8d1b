#pragma once

#include "common/src/statistics/Upload.h"
#include "common/src/statistics/feedback/FeedbackData.h"

namespace Statistics::Feedback {

/// Sends one user report, with its attachments, to the URL that the report names. A report that has not gone out for
/// want of a network waits for one, and completes only once it has been sent: the network manager runs it again when
/// the network returns. One cut off on its way fails, since the server may have it already.
class FeedbackSendTask final : public Upload {
public:
    explicit FeedbackSendTask(vboost::shared_ptr<const FeedbackData> report) : report_(std::move(report)) {}

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    void onFinished(int status) override;

    [[nodiscard]] std::string createXmlRequest() const;

private:
    vboost::shared_ptr<const FeedbackData> report_;
    /// Whether the phone had a network when the last attempt began. Only the submitting thread reads and writes it.
    mutable bool lastAttemptHadNetwork_ = false;
};

} // namespace Statistics::Feedback
