#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/location/Wireless.h"
#include "common/src/network/NetworkTaskHolder.h"

namespace Wireless {

/// Asks the positioning service where the phone is, from the cell and the access points that it hears.
/// Main thread only. Destroying the request cancels it, and its callback may do so.
class LbsNetworkRequest {
public:
    struct Response {
        static constexpr int NO_POSITION = 1;

        /// 0 with a position. Otherwise NO_POSITION, an HTTP status, the XML parser's error or the service's own code.
        int error = NO_POSITION;
        float latitude = 0;
        float longitude = 0;
        float accuracy = 0; ///< Metres.
    };
    using Callback = std::function<void(const Response&)>;

    /// Abandons the previous cycle. Waits for the radio, and then for the start-up exchange, without a time limit.
    void submit(Callback callback);
    void cancel();

    [[nodiscard]] static Response parseReply(IO::ByteSpan body, int status);

private:
    void onWifiScanCompleted(const WifiScanResults& accessPoints);
    void onTelephonyNetworkInfoRequestCompleted(const TelephonyNetworkInfo::SharedPtr& cell);
    void onTelephonySignalStrengthRequestCompleted(bool valid, int strength);
    void submitIfNeed();
    void onLbsNetworkRequestCompeted(IO::ByteSpan body, int status);

    Callback callback_;
    std::string parameters_;
    int pendingReadings_ = 0;
    WifiScanRequest wifiScan_;
    TelephonyNetworkInfoRequest networkInfo_;
    TelephonySignalStrengthRequest signalStrength_;
    Network::NetworkTaskHolder task_;
};

} // namespace Wireless
