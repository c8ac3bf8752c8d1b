#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/statistics/Upload.h"

namespace Statistics {

/// Sends one wifi-pool document, gzipped and then scrambled with the key of the build setting VORLAT_WIFI_POOL_KEY.
class NetworkCollectorRequest final : public Upload {
public:
    NetworkCollectorRequest(std::string url, std::string_view xml, std::string lang);

    [[nodiscard]] bool isReadyToPerform() const override { return true; }
    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_LOW; }
    [[nodiscard]] bool needToGatherStatistics() const override { return false; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    std::string url_;
    IO::Bytes body_;
    std::string lang_;
};

} // namespace Statistics
