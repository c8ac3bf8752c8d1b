/*
 * Builds the multipart POST for a user report: an XML document with the facts about the report and
 * the phone, then the binary attachments as files. Each attempt notes whether there was a network
 * when it began, and onFinished uses that note to tell a report that never left from one that may
 * have arrived. In the first case it does not pass the result on, so the task stays pending.
 */
#include "common/src/statistics/feedback/FeedbackSendTask.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/util/Logger.h"
#include "common/src/util/UrlBuilder.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Platform.h"
#include "pal/core/Text.h"
#include "pal/http/HttpRequest.h"

#include <tinyxml.h>

namespace Statistics::Feedback {
namespace {

namespace Xml = Util::XmlUtils;

constexpr int BASE_YEAR = 1900;

void addInteger(TiXmlElement* parent, const char* name, int64_t value)
{
    Xml::addTextElement(parent, name, std::to_string(value));
}

/// Six significant digits, also for a coordinate.
void addFloat(TiXmlElement* parent, const char* name, float value)
{
    // A latitude of 55.123456 is therefore sent as 55.1235.
    Xml::addTextElement(parent, name, Text::format("%g", value));
}

/// 340 for "3.40".
uint32_t versionInHundredths()
{
    // A version that cannot be parsed counts as 0, and saturation keeps a number out of range from
    // overflowing the conversion.
    return Pal::saturate<uint32_t>(Text::parseDouble(kdGetStringVRL(KD_STRING_APP_VERSION_VRL)).value_or(0) * 100);
}

std::string formatTime(const KDTm& time)
{
    // KDTm counts months from 0 and years from 1900: day 5, month 0, year 124 at 9:07 gives
    // "05.01.2024 09:07".
    return Text::format("%02d.%02d.%04d %02d:%02d", time.tm_mday, time.tm_mon + 1, time.tm_year + BASE_YEAR,
                        time.tm_hour, time.tm_min);
}

void addMapInfo(TiXmlElement* root, const FeedbackData::MapView& view)
{
    TiXmlElement* element = Xml::addElement(root, "mapinfo");
    addInteger(element, "layerid", view.layerId);
    addFloat(element, "view_lat", view.latitude);
    addFloat(element, "view_lon", view.longitude);
    addInteger(element, "view_zoom", view.zoom);
}

void addNetworkInfo(TiXmlElement* root, const Wireless::TelephonyNetworkInfo& cell)
{
    // Without a valid cell the whole element is left out, so its absence is what tells the server.
    if (!cell.isValid())
        return;
    TiXmlElement* element = Xml::addElement(root, "networkinfo");
    addInteger(element, "cellid", cell.getCellID());
    addInteger(element, "lac", cell.getLocationAreaCode());
    if (!cell.getOperatorId().empty())
        Xml::addTextElement(element, "operatorid", cell.getOperatorId());
    if (!cell.getCountryCode().empty())
        Xml::addTextElement(element, "countrycode", cell.getCountryCode());
}

void addWifiNetworks(TiXmlElement* root, const Wireless::WifiScanResults& networks)
{
    std::string list;
    // Each entry ends in a semicolon, the last one too. With no networks found the element is
    // still added, with an empty text.
    for (const auto& network : networks)
        list += Text::format("%s:%d;", network->getBssid().c_str(), network->getSignalStrength());
    Xml::addTextElement(root, "wlan_networks", list);
}

void addGpsData(TiXmlElement* root, const Location::RawLocation& fix)
{
    // A coarse fix, or one whose accuracy is negative, is not reported at all.
    if (fix.accuracy < 0 || fix.precision != Location::LocationPrecision::FINE)
        return;
    TiXmlElement* element = Xml::addElement(root, "gpsdata");
    addFloat(element, "lat", fix.latitude);
    addFloat(element, "lon", fix.longitude);
    // A negative course or speed means that it is unknown and is left out; zero is a real value
    // and is sent.
    if (fix.course >= 0)
        addFloat(element, "heading", fix.course);
    if (fix.speed >= 0)
        addFloat(element, "speed", fix.speed);
}

} // namespace

vboost::shared_ptr<Network::HttpRequest> FeedbackSendTask::issueRequest() const
{
    // This has to be noted as the attempt begins, because by the time it ends the network may have
    // come or gone. The method is const, hence the mutable member.
    lastAttemptHadNetwork_ = Network::NetworkManager::getInstance()->getNetworkReachabilityStatus() !=
                             Network::NetworkManager::NOT_REACHABLE;
    UrlBuilder url(report_->reportUrl);
    url.setAdditionPath("voice_fb_report");
    url.addStringParam("uuid", startupData().getEncodedUuid());

    Network::HttpRequest::MultipartBuilder form;
    // An empty attachment gets no field, so the server sees no file of zero length.
    const auto attach = [&](const char* name, const IO::Bytes& content) {
        if (!content.empty())
            form.addField(name, IO::asText(content), /*gzip=*/false, /*file=*/true);
    };
    form.addField("uuid", startupData().getUuid());
    form.addField("data", createXmlRequest());
    attach("voice", report_->voice);
    attach("screen", report_->screen);
    attach("logdata", report_->logData);
    if (!report_->oauthToken.empty())
        form.addField("oauth_token", report_->oauthToken);
    return Network::HttpRequest::post(url.buildString(), form);
}

void FeedbackSendTask::onFinished(int status)
{
    Logger::log(Logger::LEVEL_INFO, "result: %d", status);
    // Neither an attempt begun without a network nor a report held back in offline mode, which made none, can have
    // reached the server.
    if (status == Network::STATUS_NO_CONNECTIVITY && !lastAttemptHadNetwork_)
        return;
    Upload::onFinished(status);
}

std::string FeedbackSendTask::createXmlRequest() const
{
    const FeedbackData& report = *report_;
    TiXmlDocument document;
    Xml::addDeclaration(document);
    TiXmlElement* root = Xml::addElement(&document, "userreport");
    Xml::setAttr(root, "app", kdGetStringVRL(KD_STRING_APP_ID_VRL));
    Xml::setAttr(root, "class", report.reportClass);
    Xml::setAttr(root, "uuid", startupData().getUuid());
    Xml::setIntAttr(root, "clid", report.clientId);
    Xml::setAttr(root, "platform", kdGetStringVRL(KD_STRING_PLATFORM_VRL));
    Xml::setIntAttr(root, "version", versionInHundredths());
    Xml::setIntAttr(root, "build", report.build);

    // The time is UTC, as FeedbackRequest::submit fills it with kdGmtime_r, and it is that of the
    // submission, not of a retry.
    Xml::addTextElement(root, "time", formatTime(report.time));
    addInteger(root, "free_memory", report.freeMemory);
    addMapInfo(root, report.mapView);
    // The flag is written as 1 or 0.
    addInteger(root, "send_autojams", report.sendAutojams);
    addInteger(root, "heap", report.heap);
    // Make and model share one element, joined by a space that is there even if one of them is
    // empty.
    Xml::addTextElement(root, "phone_model", report.phoneMake + " " + report.phoneModel);
    addNetworkInfo(root, report.cell);
    addWifiNetworks(root, report.wifiNetworks);
    addGpsData(root, report.position);
    Xml::addTextElement(root, "usercomment", report.userComment);
    Xml::addTextElement(root, "login", report.login);
    addInteger(root, "voice_frequency", report.voiceFrequency);
    return Xml::print(document, Xml::Layout::TABBED);
}

} // namespace Statistics::Feedback
