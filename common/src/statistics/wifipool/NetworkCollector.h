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
    struct Config {
        std::string uuid;
        std::string baseUrl;
        std::string lang;
        Periods periods{};
    };

    /// Requests are timed from now on, whether it runs or not.
    NetworkCollector();
    ~NetworkCollector();

    /// Restarts it if it runs.
    void start(Config config);

    /// Drops the chunks that are being taken and the uploads in flight. Finished chunks wait for the next start.
    void stop();

    /// A pause stops only the timers.
    void onPaused() { schedule_.cancel(); }
    void onResumed();

    void setAppPlatform(std::string platform) { document_.appPlatform = std::move(platform); }
    void setAppVersion(std::string version) { document_.appVersion = std::move(version); }
    void setClid(std::string clid) { document_.clid = std::move(clid); }
    void setManufacter(std::string manufacturer) { document_.manufacturer = std::move(manufacturer); }
    void setModel(std::string model) { document_.model = std::move(model); }
    void setApiKey(std::string key) { apiKey_ = std::move(key); }

private:
    void onLocationChanged(Location::LocationManager* manager, const Location::Location& fix) override;
    void onNetworkReachabilityChanged(Network::NetworkManager::NetworkReachabilityStatus status);
    void onNetworkErrorStatusChanged(Network::NetworkManager::NetworkErrorStatus status);

    void requestChunkData(const char* type);
    void onChunkCollected(const WifiPoolChunk& chunk);
    void onSendTimerFired();
    [[nodiscard]] std::string uploadUrl() const;

    bool running_ = false;
    Config config_;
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

    [[nodiscard]] NetworkCollector& getCollector() { return collector_; }

private:
    void doParseStartup(const TiXmlDocument& reply) override;
    void doOnStartupReadyAndEnabled() override;
    void doOnStopByUser() override { collector_.stop(); }

    NetworkCollector collector_;
    Periods periods_{};
};

} // namespace Statistics
