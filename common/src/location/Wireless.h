#pragma once

#include "common/src/util/Timer.h"
#include "pal/device/Services.h"
#include "pal/vboost/vboost.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// One-shot queries of the radio environment, for the main thread. Each calls back at most once for a `start`, later,
/// and never after `cancel`, destruction or another `start`. The callback may restart or destroy its request.
namespace Wireless {

/// The serving cell; without one it is not valid, and its other values are zero and empty.
class TelephonyNetworkInfo {
public:
    using SharedPtr = vboost::shared_ptr<TelephonyNetworkInfo>;

    explicit TelephonyNetworkInfo(KDTelephonyNetworkInfoVRL cell = {}) : cell_(std::move(cell)) {}

    [[nodiscard]] bool isValid() const { return cell_.valid; }
    [[nodiscard]] unsigned getCellID() const { return static_cast<unsigned>(cell_.cellId); }
    [[nodiscard]] unsigned getLocationAreaCode() const { return static_cast<unsigned>(cell_.locationAreaCode); }
    [[nodiscard]] const std::string& getOperatorId() const { return cell_.operatorId; }
    [[nodiscard]] const std::string& getCountryCode() const { return cell_.countryCode; }

private:
    KDTelephonyNetworkInfoVRL cell_;
};

class WifiScanResult {
public:
    WifiScanResult(std::string bssid, std::string ssid, int signalStrength);

    /// Without colons.
    [[nodiscard]] const std::string& getBssid() const { return bssid_; }
    [[nodiscard]] const std::string& getSsid() const { return ssid_; }
    [[nodiscard]] int getSignalStrength() const { return signalStrength_; }

private:
    std::string bssid_;
    std::string ssid_;
    int signalStrength_;
};

using WifiScanResults = std::vector<vboost::shared_ptr<WifiScanResult>>;

/// Has no time limit. The callback's pointer is never null.
class TelephonyNetworkInfoRequest {
public:
    using Callback = std::function<void(TelephonyNetworkInfo::SharedPtr)>;

    void start(Callback callback);
    void cancel() { query_.reset(); }

private:
    std::optional<Pal::ServiceSubscription> query_;
};

/// Has no time limit.
class TelephonySignalStrengthRequest {
public:
    using Callback = std::function<void(bool valid, int strength)>;

    void start(Callback callback);
    void cancel() { query_.reset(); }

private:
    std::optional<Pal::ServiceSubscription> query_;
};

/// Answers with an empty list when the platform takes more than three seconds.
class WifiScanRequest {
public:
    using Callback = std::function<void(const WifiScanResults&)>;

    void start(Callback callback);
    void cancel();

private:
    void finish(const WifiScanResults& results);

    Callback callback_;
    std::optional<Pal::ServiceSubscription> scan_;
    std::optional<Util::Timer> timeout_;
};

} // namespace Wireless
