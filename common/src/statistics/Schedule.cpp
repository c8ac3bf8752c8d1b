#include "common/src/statistics/Schedule.h"

#include "common/src/io/XmlUtils.h"

#include <tinyxml.h>

namespace Statistics {

namespace Xml = Util::XmlUtils;

const TiXmlElement* findEnabledFeature(const TiXmlDocument& reply, const char* name, const char* root)
{
    const TiXmlElement* feature = Xml::child(Xml::child(Xml::child(&reply, root), "features"), name);
    return Xml::getIntAttr(feature, "enabled", 0) != 0 ? feature : nullptr;
}

Periods Periods::read(const TiXmlElement* feature, const Periods& defaults)
{
    const auto period = [&](const char* name, std::chrono::seconds fallback) {
        const int seconds = Xml::getIntAttr(feature, name, 0);
        return seconds > 0 ? std::chrono::seconds(seconds) : fallback;
    };
    return {.scan = period("scan_timeout", defaults.scan), .send = period("send_timeout", defaults.send)};
}

Schedule::Schedule(std::function<void()> scan, std::function<void()> send)
    : scanTimer_(std::move(scan))
    , sendTimer_(std::move(send))
{}

void Schedule::start(const Periods& periods)
{
    scanTimer_.start(Util::Timer::PERIODIC, periods.scan);
    sendTimer_.start(Util::Timer::PERIODIC, periods.send);
}

void Schedule::cancel()
{
    scanTimer_.cancel();
    sendTimer_.cancel();
}

} // namespace Statistics
