#include "common/src/statistics/wifipool/Tags.h"

#include "common/src/location/Wireless.h"
#include "common/src/statistics/wifipool/NetworkSpeedCollectorImpl.h"
#include "common/src/util/Base64Coder.h"
#include "common/src/util/DateTime.h"
#include "common/src/util/UrlBuilder.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Text.h"

#include <utility>

namespace Statistics {
namespace {

/// Only what would break the document: the server takes every other byte as it stands.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char character : text) {
        if (character == '"')
            out += "&quot;";
        else if (character == '<')
            out += "&lt;";
        else if (character == '&')
            out += "&amp;";
        else
            out += character;
    }
    return out;
}

std::string attributes(std::initializer_list<std::pair<const char*, std::string>> values)
{
    std::string out;
    for (const auto& [name, value] : values)
        out.append(out.empty() ? "" : " ").append(name).append("=\"").append(escaped(value)).append("\"");
    return out;
}

std::string requestAttributes(const RequestInfo& record)
{
    std::string out = attributes({{"type", record.path}});
    if (record.precision == Location::LocationPrecision::FINE)
        out += Text::format(R"( lat="%g"  lon="%g")", record.location.latitude, record.location.longitude);
    return out;
}

} // namespace

NetworkCollectorNode::NetworkCollectorNode(const char* name, std::string attributes, std::string text)
    : name_(name)
    , attributes_(std::move(attributes))
    , text_(std::move(text))
{}

void NetworkCollectorNode::appendContent(std::string& out) const
{
    out.append("<").append(name_).append(" ");
    appendNodeTagText(out);
    out += '>';
    for (const auto& child : children_)
        child->appendContent(out);
    out.append(text_).append("</").append(name_).append(">");
}

void WifiPoolTag::appendParams(UrlBuilder& url) const
{
    using Util::UrlCoder::urlEncodeString;
    url.addStringParam("uuid", urlEncodeString(uuid));
    url.addStringParam("app_version", urlEncodeString(appVersion));
    url.addStringParam("app_platform", urlEncodeString(appPlatform));
    url.addStringParam("clid", urlEncodeString(clid));
    url.addStringParam("manufacturer", urlEncodeString(manufacturer));
    url.addStringParam("model", urlEncodeString(model));
}

void WifiPoolTag::appendNodeTagText(std::string& out) const
{
    // The server reads the misspelt name here, and the right one in the URL.
    out += attributes({{"uuid", uuid},
                       {"app_version", appVersion},
                       {"app_platform", appPlatform},
                       {"clid", clid},
                       {"manufacter", manufacturer},
                       {"model", model}});
}

ChunkTag::ChunkTag(const char* type, const char* connection)
    : NetworkCollectorNode("chunk",
                           attributes({{"type", type},
                                       {"time", Util::formatDateTime(kdTime(), Util::DateTimeFormat::COMPACT, false)},
                                       {"connection", connection}}))
{}

GpsDataTag::GpsDataTag(const Location::RawLocation& fix)
    : NetworkCollectorNode("gps", Text::format(R"(lat="%.6f" lon="%.6f" speed="%.6f" course="%.6f")", fix.latitude,
                                               fix.longitude, fix.speed, fix.course))
{}

RequestTimingsTag::RequestTimingsTag(std::span<const RequestInfo> records) : NetworkCollectorNode("request-timings")
{
    for (const RequestInfo& record : records)
        add<RequestInfoTag>(record);
}

RequestInfoTag::RequestInfoTag(const RequestInfo& record) : NetworkCollectorNode("r", requestAttributes(record))
{
    add<UploadedTag>(record);
    for (const ChunkInfo& piece : record.chunks)
        add<DownloadedTag>(record, piece);
}

UploadedTag::UploadedTag(const RequestInfo& record)
    : NetworkCollectorNode("u", attributes({{"size", std::to_string(record.requestSize)}}))
{}

DownloadedTag::DownloadedTag(const RequestInfo& record, const ChunkInfo& piece)
    : NetworkCollectorNode("d", attributes({{"size", std::to_string(piece.size)},
                                            {"time", std::to_string((piece.time - record.sentTime).count())}}))
{}

CellInfosTag::CellInfosTag(const Wireless::TelephonyNetworkInfo& servingCell, int signalStrength)
    : NetworkCollectorNode("cellinfos", attributes({{"network_type", "UNKNOWN"}, {"radio_type", "NONE"}}))
{
    add<CellInfoTag>(servingCell, signalStrength);
}

CellInfoTag::CellInfoTag(const Wireless::TelephonyNetworkInfo& cell, int signalStrength)
    : NetworkCollectorNode("cellinfo", attributes({{"cellid", std::to_string(cell.getCellID())},
                                                   {"lac", std::to_string(cell.getLocationAreaCode())},
                                                   {"operatorid", cell.getOperatorId()},
                                                   {"countrycode", cell.getCountryCode()},
                                                   {"sigstr", std::to_string(signalStrength)},
                                                   {"age", "0"}}))
{}

BssidsTag::BssidsTag(std::span<const vboost::shared_ptr<Wireless::WifiScanResult>> accessPoints)
    : NetworkCollectorNode("bssids")
{
    for (const auto& accessPoint : accessPoints)
        add<BssidTag>(*accessPoint);
}

BssidTag::BssidTag(const Wireless::WifiScanResult& accessPoint)
    : NetworkCollectorNode("bssid",
                           attributes({{"name", Util::Base64Coder::encode(accessPoint.getSsid())},
                                       {"channel", "0"},
                                       {"sigstr", std::to_string(accessPoint.getSignalStrength())},
                                       {"age", "0"}}),
                           escaped(accessPoint.getBssid()))
{}

} // namespace Statistics
