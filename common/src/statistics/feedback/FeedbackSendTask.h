#pragma once

#include "common/src/statistics/Upload.h"
#include "common/src/statistics/feedback/FeedbackData.h"

namespace Statistics::Feedback {

/// Sends one user report, with its attachments, to the URL that the report names.
class FeedbackSendTask final : public Upload {
public:
    explicit FeedbackSendTask(vboost::shared_ptr<const FeedbackData> report) : report_(std::move(report)) {}

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    void onFinished(int status) override;

    [[nodiscard]] std::string createXmlRequest() const;

private:
    vboost::shared_ptr<const FeedbackData> report_;
};

} // namespace Statistics::Feedback
