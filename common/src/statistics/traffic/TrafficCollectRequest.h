#pragma once

#include "common/src/location/Location.h"
#include "common/src/statistics/Upload.h"

namespace Statistics::Traffic {

struct TrafficPoint {
    Location::RawLocation location;
    int charger = 0;
};

/// Sends one batch of the user's own positions and speeds.
class TrafficCollectRequest final : public Upload {
public:
    explicit TrafficCollectRequest(std::vector<TrafficPoint> points) : points_(std::move(points)) {}

    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_LOW; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

    [[nodiscard]] std::string createXmlRequest() const;

private:
    std::vector<TrafficPoint> points_;
};

} // namespace Statistics::Traffic
