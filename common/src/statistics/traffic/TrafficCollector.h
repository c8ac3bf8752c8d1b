#pragma once

#include "common/src/startup/StartupFeature.h"
#include "common/src/statistics/Schedule.h"
#include "common/src/statistics/traffic/TrafficCollectRequest.h"
#include "pal/core/Clock.h"

#include <optional>

namespace Statistics::Traffic {

struct TrafficCollectorConfig {
    Periods periods{.scan = std::chrono::seconds(5), .send = std::chrono::seconds(120)};

    /// The number of retries, which are a second apart; -1 retries without end, ever more slowly.
    int errorTimeout = 600;
};

/// Samples the user's satellite position and speed, and uploads them in batches. One upload at a time is in flight:
/// while it waits for the network or for its retries, the points of later periods join it. Its destruction drops the
/// points and cancels the upload in flight; a stop or a pause does neither. Main thread only.
class TrafficCollector {
public:
    explicit TrafficCollector(const TrafficCollectorConfig& config);

    /// Both periods begin now, also when it runs already.
    void start();
    void stop();
    void onPaused() { schedule_.cancel(); }
    void onResumed();

private:
    [[nodiscard]] bool isLocationCollectable(const Location::RawLocation& fix) const;
    void onCollectTimerFired();
    void onPostTimerFired();
    void onUploadCompleted();

    TrafficCollectorConfig config_;
    bool running_ = false;
    KDtime lastCollectTime_ = 0;
    std::vector<TrafficPoint> points_;
    vboost::shared_ptr<TrafficCollectRequest> upload_;
    Network::NetworkTaskHolder uploadHolder_;
    Schedule schedule_;
};

/// Runs a collector while the user allows it. Each start-up reply that enables "traffic_collect" makes a new one, and
/// any other reply leaves the old one.
class TrafficCollectorWrapper final : public Startup::StartupFeature {
public:
    void shutdown() override;
    bool onPaused() override;
    bool onResumed() override;

private:
    void doParseStartup(const TiXmlDocument& reply) override;
    void doOnStartupReadyAndEnabled() override { startTrafficCollector(); }
    void doOnStopByUser() override { stopTrafficCollector(); }

    void startTrafficCollector();
    void stopTrafficCollector();

    std::optional<TrafficCollector> collector_;
};

} // namespace Statistics::Traffic
