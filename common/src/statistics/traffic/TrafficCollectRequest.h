#pragma once

#include "common/src/location/Location.h"
#include "common/src/statistics/Upload.h"

namespace Statistics::Traffic {

struct TrafficPoint {
    Location::RawLocation location;
    int charger = 0;
};

/// Sends the user's own positions and speeds. Points may join it while it waits to be sent or retried; each attempt
/// sends all that it holds then. Main thread only.
class TrafficCollectRequest final : public Upload {
public:
    /// About six hours of points at the default periods: beyond that the oldest are dropped, with a log line.
    static constexpr std::size_t MAX_POINTS = 4096;

    explicit TrafficCollectRequest(std::vector<TrafficPoint> points) { join(std::move(points)); }

    /// Later points, which go with the next attempt.
    void join(std::vector<TrafficPoint> points);

    /// Hands back the points that joined after the last attempt began, which it has not sent.
    [[nodiscard]] std::vector<TrafficPoint> takeUnsent();

    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_LOW; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

    [[nodiscard]] std::string createXmlRequest() const;

private:
    std::vector<TrafficPoint> points_;
    mutable std::size_t sentCount_ = 0; ///< The points of the attempt that began last.
};

} // namespace Statistics::Traffic
