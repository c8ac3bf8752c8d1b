#pragma once

#include "common/src/location/LocationListener.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/startup/StartupFeature.h"
#include "common/src/statistics/Schedule.h"
#include "common/src/statistics/Upload.h"
#include "common/src/statistics/wifipool/WifiPoolChunk.h"

#include <list>

namespace Statistics {

class NetworkSpeedCollectorImpl;

/// Samples the radio surroundings, the position and the timings of the application's requests: periodically, and
/// whenever the network comes, goes or fails. The samples of a failed upload are lost. Main thread only.
class NetworkCollector final : private Location::LocationListener {
public:
    /// Requests are timed from now on, whether it runs or not.
    NetworkCollector();
    ~NetworkCollector();

    /// Does nothing if it runs.
    void start();

    /// Drops the chunks that are being taken and the uploads in flight. Finished chunks wait for the next start.
    void stop();

    /// A pause stops only the timers.
    void onPaused() { schedule_.cancel(); }
    void onResumed();

    /// Positive. A change while it runs has both periods begin anew.
    void setScanTimeout(std::chrono::seconds period) { setPeriod(periods_.scan, period); }
    void setSendTimeout(std::chrono::seconds period) { setPeriod(periods_.send, period); }

    void setUuid(std::string uuid) { document_.uuid = std::move(uuid); }
    void setBaseUrl(std::string url) { baseUrl_ = std::move(url); }
    void setLang(std::string lang) { lang_ = std::move(lang); }
    void setAppPlatform(std::string platform) { document_.appPlatform = std::move(platform); }
    void setAppVersion(std::string version) { document_.appVersion = std::move(version); }
    void setClid(std::string clid) { document_.clid = std::move(clid); }
    void setManufacter(std::string manufacturer) { document_.manufacturer = std::move(manufacturer); }
    void setModel(std::string model) { document_.model = std::move(model); }
    void setApiKey(std::string key) { apiKey_ = std::move(key); }

    [[nodiscard]] const vboost::shared_ptr<NetworkSpeedCollectorImpl>& getNetworkSpeedCollector() const
    {
        return speedCollector_;
    }

private:
    void onLocationChanged(Location::LocationManager* manager, const Location::Location& fix) override;
    void onNetworkReachabilityChanged(Network::NetworkManager::NetworkReachabilityStatus status);
    void onNetworkErrorStatusChanged(Network::NetworkManager::NetworkErrorStatus status);

    void setPeriod(std::chrono::seconds& period, std::chrono::seconds value);
    void cancelAllRequests();
    void requestChunkData(const char* type);
    void onChunkCollected(const WifiPoolChunk& chunk);
    void onSendTimerFired();
    [[nodiscard]] std::string uploadUrl() const;

    bool running_ = false;
    Periods periods_;
    std::string baseUrl_;
    std::string lang_;
    std::string apiKey_;
    WifiPoolTag document_;
    std::optional<Location::RawLocation> newLocation_; ///< The latest fix, until a chunk takes it.
    vboost::shared_ptr<NetworkSpeedCollectorImpl> speedCollector_;
    std::list<WifiPoolChunk> chunksInProgress_;
    UploadsInFlight uploads_;
    Schedule schedule_;
};

/// Runs the collector while the user allows it, once any start-up reply has enabled "network_scanner".
class NetworkCollectorWrapper final : public Startup::StartupFeature {
public:
    void shutdown() override;
    bool onPaused() override;
    bool onResumed() override;

    void setAppPlatform(std::string platform) { collector_.setAppPlatform(std::move(platform)); }
    void setAppVersion(std::string version) { collector_.setAppVersion(std::move(version)); }
    void setClid(std::string clid) { collector_.setClid(std::move(clid)); }
    void setManufacter(std::string manufacturer) { collector_.setManufacter(std::move(manufacturer)); }
    void setModel(std::string model) { collector_.setModel(std::move(model)); }
    void setApiKey(std::string key) { collector_.setApiKey(std::move(key)); }

private:
    void doParseStartup(const TiXmlDocument& reply) override;
    void doOnStartupReadyAndEnabled() override;
    void doOnStopByUser() override { stopNetworkCollector(); }

    void startNetworkCollector() { collector_.start(); }
    void stopNetworkCollector() { collector_.stop(); }
    void setParamsFromStartup();

    NetworkCollector collector_;
    Periods periods_{};
};

} // namespace Statistics
