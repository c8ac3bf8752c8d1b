/*
 * Collects traffic points and sends them as gzipped XML. The points lie in order of joining, and
 * the first `sentCount_` of them belong to the attempt that began last; those behind joined since.
 * Issuing moves that border to the end, join adds behind it, and takeUnsent cuts off what lies
 * there, so all three must keep the count in step with the vector.
 */
#include "common/src/statistics/traffic/TrafficCollectRequest.h"

#include "common/src/io/Gzip.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/DateTime.h"
#include "common/src/util/Logger.h"
#include "common/src/util/ProtoCRC.h"
#include "common/src/util/UrlBuilder.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Clock.h"
#include "pal/device/Device.h"
#include "pal/http/HttpRequest.h"

#include <tinyxml.h>

namespace Statistics::Traffic {
namespace {

namespace Xml = Util::XmlUtils;

constexpr float SECONDS_PER_HOUR = 3600;
constexpr float METRES_PER_KILOMETRE = 1000;

std::string formatTime(KDtime time)
{
    return Util::formatDateTime(time, Util::DateTimeFormat::COMPACT, false);
}

void addPoint(TiXmlElement* root, const TrafficPoint& point)
{
    const Location::RawLocation& fix = point.location;
    TiXmlElement* element = Xml::addElement(root, "point");
    Xml::setFloatAttr(element, "lat", fix.latitude);
    Xml::setFloatAttr(element, "lon", fix.longitude);
    // Metres per second become kilometres per hour: 10 gives 36. A negative speed is sent as 0.
    Xml::setIntAttr(element, "avg_speed",
                    fix.speed >= 0 ? Pal::saturate(fix.speed * SECONDS_PER_HOUR / METRES_PER_KILOMETRE) : 0);
    // Zero is a valid direction, so an unknown one is sent as an empty text instead.
    Xml::setAttr(element, "direction", fix.course >= 0 ? std::to_string(Pal::saturate(fix.course)) : "");
    Xml::setAttr(element, "time", formatTime(fix.time));
    Xml::setIntAttr(element, "charger", point.charger);
}

} // namespace

void TrafficCollectRequest::join(std::vector<TrafficPoint> points)
{
    points_.insert(points_.end(), points.begin(), points.end());
    if (points_.size() <= MAX_POINTS)
        return;
    const std::size_t dropped = points_.size() - MAX_POINTS;
    Logger::log(Logger::LEVEL_WARNING, "TrafficCollectRequest::join()[dropped the %zu oldest points]", dropped);
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(dropped));
    // The dropped points come off the front, where the sent ones are. With 4000 sent and 200
    // joining, 104 are dropped and the count falls to 3896; with just 50 sent it stops at 0 and
    // does not wrap round.
    sentCount_ -= std::min(sentCount_, dropped);
}

std::vector<TrafficPoint> TrafficCollectRequest::takeUnsent()
{
    // Before the first attempt the count is 0, so all the points are handed back and the request
    // is left empty.
    std::vector<TrafficPoint> unsent(points_.begin() + static_cast<std::ptrdiff_t>(sentCount_), points_.end());
    points_.resize(sentCount_);
    return unsent;
}

vboost::shared_ptr<Network::HttpRequest> TrafficCollectRequest::issueRequest() const
{
    // The count is taken together with the body, so it covers exactly the points in it. A retry
    // sends the earlier points again, along with those that have joined.
    sentCount_ = points_.size();
    const IO::Bytes body = IO::Zip::gzip(IO::asBytes(createXmlRequest()));
    const std::string uuid = startupData().getUuid();

    UrlBuilder url(startupData().getHost(Startup::StartupData::HOST_TRAFFIC_COLLECT));
    url.setAdditionPath("vmm_collect/2.x/");
    Network::HttpRequest::MultipartBuilder form;
    // The URL needs its value percent-encoded, while a multipart field takes it as it is, so
    // callers pass both forms.
    const auto addToBoth = [&](const char* name, const std::string& value, const std::string& valueInUrl) {
        url.addStringParam(name, valueInUrl);
        form.addField(name, value);
    };

    // Unlike the points, which carry the times of their fixes, this is the time of the attempt, so
    // a retry states a new one.
    const std::string sendTime = formatTime(kdTime());
    // The checksum covers the compressed bytes, so it has to follow the gzip step.
    const std::string packetId = std::to_string(Util::ProtoCRC::calcBufferCRC(IO::asText(body), uuid));
    addToBoth("uuid", uuid, startupData().getEncodedUuid());
    addToBoth("sendtime", sendTime, sendTime);
    addToBoth("packetid", packetId, packetId);
    addToBoth("compressed", "1", "1");
    form.addField("data", IO::asText(body), /*gzip=*/true);
    // Without an account the points are sent all the same, just with no token.
    if (const auto account = kdGetAuthPairVRL())
        addToBoth("oauth_token", account->second, Util::UrlCoder::urlEncodeString(account->second));
    return Network::HttpRequest::post(url.buildString(), form);
}

std::string TrafficCollectRequest::createXmlRequest() const
{
    TiXmlDocument document;
    Xml::addDeclaration(document, "utf8");
    TiXmlElement* root = Xml::addElement(&document, "traffic_collect");
    // Writes all the points held, whether an attempt has already sent them or not.
    for (const TrafficPoint& point : points_)
        addPoint(root, point);
    return Xml::print(document, Xml::Layout::TABBED);
}

} // namespace Statistics::Traffic
