#pragma once

#include "common/src/location/Location.h"
#include "common/src/location/Wireless.h"
#include "common/src/statistics/wifipool/Tags.h"

#include <optional>

namespace Statistics {

/// One sample of the wifi pool while it is being taken: what is known at once, and then the answers of the radios,
/// which are asked one after the other. Its destruction cancels them. Main thread only.
class WifiPoolChunk {
public:
    /// It may destroy the chunk.
    using Completion = vboost::callback<void(const WifiPoolChunk&)>;

    /// An inaccurate fix is left out.
    WifiPoolChunk(const char* type, std::span<const RequestInfo> records,
                  const std::optional<Location::RawLocation>& fix);

    /// Never completes if the platform does not answer about the signal or the cell.
    void collect(Completion completion);

    [[nodiscard]] const NetworkCollectorNode::SharedPtr& node() const { return tag_; }

private:
    void requestStrength();
    void requestNetworkInfo(int signalStrength);
    void requestWifiInfo();

    NetworkCollectorNode::SharedPtr tag_;
    Completion completion_;
    Wireless::TelephonySignalStrengthRequest strengthRequest_;
    Wireless::TelephonyNetworkInfoRequest cellRequest_;
    Wireless::WifiScanRequest wifiRequest_;
};

} // namespace Statistics
