/*
 * Wraps the platform's cell, signal and Wi-Fi queries as requests that answer once through a
 * callback. `start` creates a subscription whose handler first cancels the request and then calls
 * back; resetting the subscription is what cancelling means here. The Wi-Fi scan also races a
 * timer, and both ends meet in `finish`.
 */
#include "common/src/location/Wireless.h"

#include <utility>

namespace Wireless {
namespace {

constexpr std::chrono::seconds WIFI_SCAN_TIMEOUT{3};

WifiScanResults toResults(const KDWifiScanResultVRL& scan)
{
    WifiScanResults results;
    for (const auto& [bssid, name, level] : scan.accessPoints)
        results.push_back(vboost::make_shared<WifiScanResult>(bssid, name, level));
    return results;
}

} // namespace

WifiScanResult::WifiScanResult(std::string bssid, std::string ssid, int signalStrength)
    : bssid_(std::move(bssid))
    , ssid_(std::move(ssid))
    , signalStrength_(signalStrength)
{
    // Turns "0a:1b:2c" into "0a1b2c".
    std::erase(bssid_, ':');
}

void TelephonyNetworkInfoRequest::start(Callback callback)
{
    auto onAnswer = [this, callback = std::move(callback)](const KDEvent& event) {
        // Cancelled before the callback runs, because cancelling afterwards would drop a query
        // that the callback had just started.
        cancel();
        callback(vboost::make_shared<TelephonyNetworkInfo>(Pal::payloadOf<KDTelephonyNetworkInfoVRL>(event)));
    };
    // Replaces any earlier query, whose callback is then not called.
    query_.emplace(KD_EVENT_TELEPHONY_INFO_VRL, kdRequestTelephonyNetworkInfoVRL, kdCancelTelephonyNetworkInfoVRL,
                   std::move(onAnswer));
}

void TelephonySignalStrengthRequest::start(Callback callback)
{
    auto onAnswer = [this, callback = std::move(callback)](const KDEvent& event) {
        cancel();
        callback(event.data.signal.success, event.data.signal.strength);
    };
    query_.emplace(KD_EVENT_SIGNAL_STRENGTH_VRL, kdRequestTelephonySignalStrengthInfoVRL,
                   kdCancelTelephonySignalStrengthInfoRequestVRL, std::move(onAnswer));
}

void WifiScanRequest::start(Callback callback)
{
    callback_ = std::move(callback);
    scan_.emplace(KD_EVENT_WIFI_SCAN_VRL, kdStartWifiScanVRL, kdCancelWifiScanVRL,
                  [this](const KDEvent& event) { finish(toResults(Pal::payloadOf<KDWifiScanResultVRL>(event))); });
    // Whichever comes first, the scan or this timer, calls `finish`, which drops the other. The
    // list is empty when the timer wins.
    timeout_.emplace([this] { finish({}); });
    timeout_->start(Util::Timer::ONESHOT, WIFI_SCAN_TIMEOUT);
}

void WifiScanRequest::cancel()
{
    scan_.reset();
    timeout_.reset();
}

void WifiScanRequest::finish(const WifiScanResults& results)
{
    cancel();
    // The callback is moved out before it is called, so a `start` from inside it can store a new
    // one. Nothing here touches the object afterwards, as the callback may have destroyed it.
    std::exchange(callback_, {})(results);
}

} // namespace Wireless
