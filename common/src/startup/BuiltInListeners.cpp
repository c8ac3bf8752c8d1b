#include "common/src/startup/BuiltInListeners.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/location/LocationManager.h"
#include "common/src/network/StartupData.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Platform.h"
#include "pal/core/Text.h"
#include "pal/device/Device.h"

#include <tinyxml.h>

namespace Startup {

namespace {

namespace Xml = Util::XmlUtils;

constexpr float BASE_DOTS_PER_INCH = 160;

/// What the server may rely on: the id fits the platform's buffer of 256 bytes, with its terminating zero.
constexpr std::size_t MAX_DEVICE_ID_BYTES = 255;

/// "3.40" is version 340.
std::string appVersionNumber()
{
    const double version = Text::parseDouble(kdGetStringVRL(KD_STRING_APP_VERSION_VRL)).value_or(0);
    return std::to_string(Pal::saturate<unsigned>(version * 100.0));
}

Params describe(const Wireless::TelephonyNetworkInfo& cell)
{
    if (!cell.isValid())
        return {};
    return {{"operatorid", cell.getOperatorId()},
            {"countrycode", cell.getCountryCode()},
            {"cellid", std::to_string(cell.getCellID())},
            {"lac", std::to_string(cell.getLocationAreaCode())}};
}

std::string withColons(std::string_view bssid)
{
    std::string text;
    for (std::size_t i = 0; i < bssid.size(); i += 2)
        text.append(i == 0 ? "" : ":").append(bssid.substr(i, 2));
    return text;
}

Params describe(const Wireless::WifiScanResults& accessPoints)
{
    if (accessPoints.empty())
        return {};
    std::string list;
    for (const auto& point : accessPoints)
        list += (list.empty() ? "" : ";") + withColons(point->getBssid()) + ',' +
                std::to_string(point->getSignalStrength());
    return {{"wifi", list}};
}

} // namespace

void DefaultStartupListener::collectStartupParams(const ParamsCallback& done)
{
    Params params = {
        {"model", kdGetStringVRL(KD_STRING_MODEL_VRL)},
        {"manufacturer", kdGetStringVRL(KD_STRING_MANUFACTURER_VRL)},
        {"os_version", kdGetStringVRL(KD_STRING_OS_VERSION_VRL)},
        {"app_platform", kdGetStringVRL(KD_STRING_PLATFORM_VRL)},
        {"app_version", appVersionNumber()},
        {"build_number", kdGetStringVRL(KD_STRING_BUILD_VRL)},
        {"scalefactor", Text::format("%.1f", kdDotsPerInchVRL() / BASE_DOTS_PER_INCH)},
    };
    if (kdIsDeviceIdSupportedVRL())
        params["deviceid"] = Text::prefixBetweenCharacters(kdGetDeviceIdVRL().value_or(""), MAX_DEVICE_ID_BYTES);
    if (const auto fix = Location::LocationManager::getInstance()->getLastLocation(); fix.isUsable())
        params["ll"] = Text::format("%.6f,%.6f", fix.latitude, fix.longitude);
    done(params);
}

void DefaultStartupListener::parseStartup(const TiXmlDocument& reply)
{
    const TiXmlElement* startup = Xml::child(&reply, "startup");
    data_.setUuid(Xml::getText(Xml::child(startup, "uuid"), data_.getUuid()));

    if (const std::string id = Xml::getChildText(startup, "deviceid"); !id.empty() && kdIsDeviceIdSupportedVRL())
        kdSetDeviceIdVRL(id);

    for (const TiXmlElement* host : Xml::children(Xml::child(startup, "query_hosts"), "host")) {
        const auto type = Xml::findAttr(host, "type");
        if (std::string url = Xml::getText(host); type && !url.empty())
            data_.setHost(std::string(*type), std::move(url));
    }

    const TiXmlElement* voice = Xml::child(Xml::child(startup, "features"), "voice");
    data_.setVoiceAsrUrl(Xml::getText(Xml::child(voice, "asr"), data_.getVoiceAsrUrl()));
    data_.setVoiceLoggingUrl(Xml::getText(Xml::child(voice, "logging"), data_.getVoiceLoggingUrl()));
}

void DefaultStartupListener::onStartupReady()
{
    data_.setLoaded();
}

void TelephonyStartupListener::collectStartupParams(const ParamsCallback& done)
{
    request_.start([done](const Wireless::TelephonyNetworkInfo::SharedPtr& cell) { done(describe(*cell)); });
}

void WifiStartupListener::collectStartupParams(const ParamsCallback& done)
{
    request_.start([done](const Wireless::WifiScanResults& accessPoints) { done(describe(accessPoints)); });
}

} // namespace Startup
