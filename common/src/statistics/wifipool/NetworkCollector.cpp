#include "common/src/statistics/wifipool/NetworkCollector.h"

#include "common/src/location/LocationManager.h"
#include "common/src/statistics/wifipool/NetworkCollectorRequest.h"
#include "common/src/statistics/wifipool/NetworkSpeedCollectorImpl.h"
#include "common/src/util/DateTime.h"
#include "common/src/util/UrlBuilder.h"
#include "common/src/util/UrlCoder.h"

#include <utility>

namespace Statistics {
namespace {

using namespace std::chrono_literals;
using Network::NetworkManager;

constexpr Periods DEFAULT_PERIODS{.scan = 30s, .send = 120s};

/// Whatever it says, the texts go out as the UTF-8 that they are.
constexpr const char* DECLARATION = "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n";

} // namespace

NetworkCollector::NetworkCollector()
    : periods_(DEFAULT_PERIODS)
    , speedCollector_(vboost::make_shared<NetworkSpeedCollectorImpl>())
    , schedule_([this] { requestChunkData("normal"); }, [this] { onSendTimerFired(); })
{
    NetworkManager::getInstance()->setNetworkSpeedCollector(speedCollector_);
}

NetworkCollector::~NetworkCollector()
{
    stop();
}

void NetworkCollector::start()
{
    if (std::exchange(running_, true))
        return;
    Location::LocationManager::getInstance()->addLocationListener(this);
    NetworkManager* network = NetworkManager::getInstance();
    network->addNetworkReachabilityStatusCallback(vboost::bind<&NetworkCollector::onNetworkReachabilityChanged>(this));
    network->addNetworkErrorStatusCallback(vboost::bind<&NetworkCollector::onNetworkErrorStatusChanged>(this));
    schedule_.start(periods_);
}

void NetworkCollector::stop()
{
    if (!std::exchange(running_, false))
        return;
    schedule_.cancel();
    cancelAllRequests();

    if (NetworkManager* network = NetworkManager::existingInstance()) {
        network->removeNetworkReachabilityStatusCallback(
            vboost::bind<&NetworkCollector::onNetworkReachabilityChanged>(this));
        network->removeNetworkErrorStatusCallback(vboost::bind<&NetworkCollector::onNetworkErrorStatusChanged>(this));
    }
    if (auto* locations = Location::LocationManager::existingInstance())
        locations->removeLocationListener(this);
}

void NetworkCollector::onResumed()
{
    if (running_)
        schedule_.start(periods_);
}

void NetworkCollector::onLocationChanged(Location::LocationManager* /*manager*/, const Location::Location& fix)
{
    newLocation_ = fix;
}

void NetworkCollector::onNetworkReachabilityChanged(NetworkManager::NetworkReachabilityStatus status)
{
    requestChunkData(status == NetworkManager::NOT_REACHABLE ? "disconnected" : "connected");
}

void NetworkCollector::onNetworkErrorStatusChanged(NetworkManager::NetworkErrorStatus status)
{
    if (status == NetworkManager::NETWORK_ERROR)
        requestChunkData("error");
}

void NetworkCollector::setPeriod(std::chrono::seconds& period, std::chrono::seconds value)
{
    if (std::exchange(period, value) != value && running_)
        schedule_.start(periods_);
}

void NetworkCollector::cancelAllRequests()
{
    uploads_.cancelAll();
    chunksInProgress_.clear();
}

void NetworkCollector::requestChunkData(const char* type)
{
    chunksInProgress_.emplace_back(type, speedCollector_->pop(), std::exchange(newLocation_, std::nullopt))
        .collect(vboost::bind<&NetworkCollector::onChunkCollected>(this));
}

void NetworkCollector::onChunkCollected(const WifiPoolChunk& chunk)
{
    document_.addChild(chunk.node());
    chunksInProgress_.remove_if([finished = &chunk](const WifiPoolChunk& other) { return &other == finished; });
}

void NetworkCollector::onSendTimerFired()
{
    if (!document_.hasChildren())
        return;
    std::string xml = DECLARATION;
    document_.appendContent(xml);
    document_.clearChildren();
    uploads_.submit(vboost::make_shared<NetworkCollectorRequest>(uploadUrl(), xml, lang_));
}

std::string NetworkCollector::uploadUrl() const
{
    UrlBuilder url(baseUrl_);
    url.setAdditionPath("wifipool/2.x/");
    document_.appendParams(url);
    if (!apiKey_.empty())
        url.addStringParam("api_key", Util::UrlCoder::urlEncodeString(apiKey_));
    url.addStringParam("lang", lang_);
    url.addStringParam("sendtime", Util::formatDateTime(kdTime(), Util::DateTimeFormat::COMPACT, false));
    url.addIntParam("gzip", 1);
    return url.buildString();
}

void NetworkCollectorWrapper::shutdown()
{
    StartupFeature::shutdown();
    stopNetworkCollector();
}

bool NetworkCollectorWrapper::onPaused()
{
    collector_.onPaused();
    return true;
}

bool NetworkCollectorWrapper::onResumed()
{
    collector_.onResumed();
    return true;
}

void NetworkCollectorWrapper::doParseStartup(const TiXmlDocument& reply)
{
    if (const TiXmlElement* feature = findEnabledFeature(reply, "network_scanner")) {
        periods_ = Periods::read(feature, DEFAULT_PERIODS);
        enableFromStartup(true);
    }
}

void NetworkCollectorWrapper::doOnStartupReadyAndEnabled()
{
    stopNetworkCollector();
    setParamsFromStartup();
    startNetworkCollector();
}

void NetworkCollectorWrapper::setParamsFromStartup()
{
    const auto& startup = *Startup::StartupData::getInstance();
    collector_.setUuid(startup.getUuid());
    collector_.setBaseUrl(startup.getHost(Startup::StartupData::HOST_DEFAULT));
    collector_.setLang(startup.getLang());
    collector_.setScanTimeout(periods_.scan);
    collector_.setSendTimeout(periods_.send);
}

} // namespace Statistics
