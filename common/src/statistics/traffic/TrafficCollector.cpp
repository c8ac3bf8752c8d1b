#include "common/src/statistics/traffic/TrafficCollector.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/location/LocationManager.h"
#include "common/src/network/NetworkTaskRetryPolicy.h"

#include <utility>

namespace Statistics::Traffic {

TrafficCollector::TrafficCollector(const TrafficCollectorConfig& config)
    : config_(config)
    , schedule_([this] { onCollectTimerFired(); }, [this] { onPostTimerFired(); })
{}

void TrafficCollector::start()
{
    running_ = true;
    schedule_.start(config_.periods);
    lastCollectTime_ = kdTime();
}

void TrafficCollector::stop()
{
    running_ = false;
    schedule_.cancel();
}

void TrafficCollector::onResumed()
{
    if (running_)
        schedule_.start(config_.periods);
}

bool TrafficCollector::isLocationCollectable(const Location::RawLocation& fix) const
{
    return fix.accuracy >= 0 && fix.precision == Location::LocationPrecision::FINE && fix.time >= lastCollectTime_;
}

void TrafficCollector::onCollectTimerFired()
{
    const Location::Location fix = Location::LocationManager::getInstance()->getLastLocation();
    if (isLocationCollectable(fix))
        points_.push_back({.location = fix});
    lastCollectTime_ = kdTime();
}

void TrafficCollector::onPostTimerFired()
{
    using Policy = Network::NetworkTaskBasicRetryPolicy;

    if (points_.empty())
        return;
    if (upload_) {
        upload_->join(std::exchange(points_, {}));
        return;
    }
    upload_ = vboost::make_shared<TrafficCollectRequest>(std::exchange(points_, {}));
    upload_->setCompletion([this](bool /*accepted*/) { onUploadCompleted(); }, /*untilSent=*/true);
    uploadHolder_.submit(upload_, vboost::make_shared<Policy>(Policy::DEFAULT_DELAY_MS, config_.errorTimeout));
}

void TrafficCollector::onUploadCompleted()
{
    // Those sent are gone, taken or finally refused; those that joined during the last attempt go with the next upload.
    std::vector<TrafficPoint> unsent = std::exchange(upload_, nullptr)->takeUnsent();
    uploadHolder_.onFinished();
    points_.insert(points_.begin(), unsent.begin(), unsent.end());
}

void TrafficCollectorWrapper::shutdown()
{
    StartupFeature::shutdown();
    collector_.reset();
}

bool TrafficCollectorWrapper::onPaused()
{
    if (collector_)
        collector_->onPaused();
    return true;
}

bool TrafficCollectorWrapper::onResumed()
{
    if (collector_)
        collector_->onResumed();
    return true;
}

void TrafficCollectorWrapper::doParseStartup(const TiXmlDocument& reply)
{
    const TiXmlElement* feature = findEnabledFeature(reply, "traffic_collect");
    if (!feature)
        return;
    TrafficCollectorConfig config;
    config.periods = Periods::read(feature, config.periods);
    config.errorTimeout = Network::NetworkTaskBasicRetryPolicy::retriesFromServer(
        Util::XmlUtils::getIntAttr(feature, "error_timeout", config.errorTimeout));
    enableFromStartup(true);
    collector_.emplace(config);
}

void TrafficCollectorWrapper::startTrafficCollector()
{
    if (collector_)
        collector_->start();
}

void TrafficCollectorWrapper::stopTrafficCollector()
{
    if (collector_)
        collector_->stop();
}

} // namespace Statistics::Traffic
