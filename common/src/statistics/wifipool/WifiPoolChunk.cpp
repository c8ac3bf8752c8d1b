#include "common/src/statistics/wifipool/WifiPoolChunk.h"

#include "common/src/network/NetworkManager.h"
#include "common/src/statistics/wifipool/NetworkSpeedCollectorImpl.h"

namespace Statistics {
namespace {

constexpr float WORST_ACCURACY_METRES = 70;

const char* currentConnection()
{
    using Network::NetworkManager;
    switch (NetworkManager::getInstance()->getNetworkReachabilityStatus()) {
    case NetworkManager::NOT_REACHABLE:
        return "none";
    case NetworkManager::REACHABLE_VIA_WIFI:
        return "wifi";
    case NetworkManager::REACHABLE_VIA_MOBILE:
        return "gprs";
    }
    return "";
}

} // namespace

WifiPoolChunk::WifiPoolChunk(const char* type, std::span<const RequestInfo> records,
                             const std::optional<Location::RawLocation>& fix)
    : tag_(vboost::make_shared<ChunkTag>(type, currentConnection()))
{
    if (!records.empty())
        tag_->add<RequestTimingsTag>(records);
    if (fix && fix->accuracy <= WORST_ACCURACY_METRES)
        tag_->add<GpsDataTag>(*fix);
}

void WifiPoolChunk::collect(Completion completion)
{
    completion_ = completion;
    requestStrength();
}

void WifiPoolChunk::requestStrength()
{
    strengthRequest_.start([this](bool valid, int strength) {
        if (valid)
            requestNetworkInfo(strength);
        else
            requestWifiInfo();
    });
}

void WifiPoolChunk::requestNetworkInfo(int signalStrength)
{
    cellRequest_.start([this, signalStrength](const Wireless::TelephonyNetworkInfo::SharedPtr& cell) {
        if (cell->isValid())
            tag_->add<CellInfosTag>(*cell, signalStrength);
        requestWifiInfo();
    });
}

void WifiPoolChunk::requestWifiInfo()
{
    wifiRequest_.start([this](const Wireless::WifiScanResults& accessPoints) {
        tag_->add<BssidsTag>(accessPoints);
        completion_(*this);
    });
}

} // namespace Statistics
