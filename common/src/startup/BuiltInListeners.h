#pragma once

#include "common/src/location/Wireless.h"
#include "common/src/startup/StartupListener.h"

// The listeners that the StartupController owns, and that come first in each of its passes.
namespace Startup {

class StartupData;

/// Describes the device and the application, and stores the reply's identity and hosts. An element that is missing or
/// empty leaves the stored value alone.
class DefaultStartupListener final : public StartupListener {
public:
    explicit DefaultStartupListener(StartupData& data) : data_(data) {}

    void collectStartupParams(const ParamsCallback& done) override;
    void parseStartup(const TiXmlDocument& reply) override;

    /// Marks the data as loaded, which lets every waiting request go.
    void onStartupReady() override;

private:
    StartupData& data_;
};

/// Adds the serving cell.
class TelephonyStartupListener final : public StartupListener {
public:
    void collectStartupParams(const ParamsCallback& done) override;
    void cancelCollectStartupParams() override { request_.cancel(); }

private:
    Wireless::TelephonyNetworkInfoRequest request_;
};

/// Adds the access points in range.
class WifiStartupListener final : public StartupListener {
public:
    void collectStartupParams(const ParamsCallback& done) override;
    void cancelCollectStartupParams() override { request_.cancel(); }

private:
    Wireless::WifiScanRequest request_;
};

} // namespace Startup
