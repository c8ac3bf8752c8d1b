#include "common/src/statistics/bumps/Manager.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/statistics/Schedule.h"

#include <algorithm>

namespace Bumps {

using std::chrono::seconds;

std::optional<Manager::DutyCycle> Manager::DutyCycle::read(const TiXmlDocument& reply)
{
    const TiXmlElement* feature = Statistics::findEnabledFeature(reply, "bumps_collect", /*root=*/nullptr);
    bool complete = true;
    const auto required = [&](const char* name) {
        const auto value = Util::XmlUtils::findIntAttr(feature, name);
        complete = complete && value.has_value();
        return value.value_or(0);
    };
    const DutyCycle cycle{.scanFrequencyHz = required("scan_frequency"),
                          .sendTimeout = seconds(required("send_timeout")),
                          .errorTimeout =
                              Network::NetworkTaskBasicRetryPolicy::retryTimeFromServer(required("error_timeout")),
                          .workTime = seconds(required("work_time")),
                          .sleepTime = seconds(std::max(required("sleep_time"), 0)),
                          .startTime = seconds(std::max(required("start_time"), 0))};
    if (!complete || cycle.scanFrequencyHz <= 0 || cycle.sendTimeout <= seconds::zero())
        return std::nullopt;
    return cycle;
}

Manager::Manager() : wakeTimer_([this] { startBumpsCollecting(); }), sendTimer_([this] { sendBumpsCollection(); }) {}

bool Manager::onPaused()
{
    enableFromStartup(false);
    stop();
    return true;
}

void Manager::doParseStartup(const TiXmlDocument& reply)
{
    const auto cycle = DutyCycle::read(reply);
    enableFromStartup(cycle.has_value());
    if (cycle)
        cycle_ = *cycle;
    else
        stop();
}

void Manager::doOnStartupReadyAndEnabled()
{
    stop();
    const auto& startup = *Startup::StartupData::getInstance();
    const std::string uuid = startup.getUuid();
    const std::string host = startup.getHost("bumps");
    if (uuid.empty() || host.empty())
        return;
    uploader_ = {.uuid = uuid, .url = host + "roughness_collect", .errorTimeout = cycle_.errorTimeout};
    wakeTimer_.start(Util::Timer::ONESHOT, cycle_.startTime);
}

void Manager::stop()
{
    collector_.stop();
    wakeTimer_.cancel();
    sendTimer_.cancel();
}

void Manager::startBumpsCollecting()
{
    sendTimer_.start(Util::Timer::ONESHOT, cycle_.sendTimeout);
    remainingWork_ = cycle_.workTime;
    collector_.startWithFrequency(cycle_.scanFrequencyHz);
}

void Manager::sendBumpsCollection()
{
    uploader_.sendTrack(collector_.popTrack());
    remainingWork_ -= cycle_.sendTimeout;
    if (remainingWork_ > seconds::zero()) {
        sendTimer_.start(Util::Timer::ONESHOT, cycle_.sendTimeout);
    } else {
        collector_.stop();
        wakeTimer_.start(Util::Timer::ONESHOT, cycle_.sleepTime);
    }
}

} // namespace Bumps
