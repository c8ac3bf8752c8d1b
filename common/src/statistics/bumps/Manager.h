#pragma once

#include "common/src/startup/StartupFeature.h"
#include "common/src/statistics/bumps/TrackCollector.h"
#include "common/src/statistics/bumps/TrackUploader.h"
#include "common/src/util/Timer.h"

#include <optional>

namespace Bumps {

/// Measures the roughness of the road. After a delay it works and sleeps in turns, and while it works the
/// accelerometer is on and tracks are uploaded. It runs only while the user allows it and the latest start-up reply
/// has enabled "bumps_collect"; after a pause it waits for the next reply.
class Manager final : public Startup::StartupFeature {
public:
    Manager();

    bool onPaused() override;
    bool onResumed() override { return true; }

private:
    struct DutyCycle {
        /// Nothing unless the feature is enabled and every value is there and usable.
        static std::optional<DutyCycle> read(const TiXmlDocument& reply);

        int scanFrequencyHz;
        std::chrono::seconds sendTimeout;
        std::chrono::seconds errorTimeout;
        std::chrono::seconds workTime;
        std::chrono::seconds sleepTime;
        std::chrono::seconds startTime;
    };

    void doParseStartup(const TiXmlDocument& reply) override;
    void doOnStartupReadyAndEnabled() override;
    void doOnStopByUser() override { stop(); }

    void stop();
    void startBumpsCollecting();
    void sendBumpsCollection();

    DutyCycle cycle_{};
    std::chrono::seconds remainingWork_{};
    TrackCollector collector_;
    TrackUploader uploader_;
    Util::Timer wakeTimer_;
    Util::Timer sendTimer_;
};

} // namespace Bumps
