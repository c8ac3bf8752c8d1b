#pragma once

#include "common/src/math/Vertex.h"
#include "common/src/statistics/Upload.h"

#include <span>

namespace Statistics::Feedback {

/// The kinds of route error are a matter between the Java dialog and the server.
enum class FeedbackType : int32_t {};

/// Sends one report of an error in a route. It is dated at its construction, so a retry sends the same again.
class RouteFeedbackRequest final : public Upload {
public:
    /// Of the route, which may be empty, it keeps up to 40 points round the one that is nearest to `point`.
    RouteFeedbackRequest(FeedbackType type, std::string comment, const Vertex2i& point, const Vertex2i& userLocation,
                         std::span<const Vertex2i> route);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

    [[nodiscard]] std::string createXmlRequest() const;

private:
    FeedbackType type_;
    std::string comment_;
    Vertex2i point_;
    Vertex2i userLocation_;
    std::vector<Vertex2i> routePoints_;
    std::string localTime_;
};

} // namespace Statistics::Feedback
