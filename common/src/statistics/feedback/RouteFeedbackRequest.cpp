/*
 * Reports an error at a point of a route, together with the stretch of route around it. The
 * constructor cuts out that stretch and fixes the time, so later attempts need nothing more from
 * the caller. Issuing the request prints the XML document once, puts its checksum into the URL and
 * the text itself into the form.
 */
#include "common/src/statistics/feedback/RouteFeedbackRequest.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/util/DateTime.h"
#include "common/src/util/ProtoCRC.h"
#include "common/src/util/UrlBuilder.h"
#include "pal/core/Clock.h"
#include "pal/core/Text.h"
#include "pal/http/HttpRequest.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>

namespace Statistics::Feedback {
namespace {

namespace Xml = Util::XmlUtils;

constexpr ptrdiff_t STRETCH_HALF_POINTS = 20;

/// Exact for any two points of the map, and saturated beyond it.
uint64_t squaredDistance(const Vertex2i& a, const Vertex2i& b)
{
    // The difference of two ints can reach 2^32-1, too much for an int, so it is taken in 64 bits.
    // Its square, 2^64-2^33+1, still fits in uint64_t.
    const auto squared = [](int from, int to) {
        const auto length = static_cast<uint64_t>(std::abs(int64_t{to} - from));
        return length * length;
    };
    const uint64_t alongX = squared(a.x, b.x);
    // The sum of two such squares may not fit. Without the cap it would wrap round to a small
    // number, and a far point could pass for the nearest.
    return alongX + std::min(squared(a.y, b.y), std::numeric_limits<uint64_t>::max() - alongX);
}

std::vector<Vertex2i> stretchAround(const Vertex2i& point, std::span<const Vertex2i> route)
{
    // Of several points equally near, the first is taken. For an empty route this is the end,
    // which is also the beginning, so both offsets below are 0 and the stretch is empty.
    const auto nearest =
        std::ranges::min_element(route, {}, [&](const Vertex2i& other) { return squaredDistance(point, other); });
    // The end is exclusive, so the nearest point counts among the second 20. Of 100 points,
    // nearest 50 gives 30 to 69, and nearest 5 gives 0 to 24, just 25 points.
    return {nearest - std::min(nearest - route.begin(), STRETCH_HALF_POINTS),
            nearest + std::min(route.end() - nearest, STRETCH_HALF_POINTS)};
}

/// This server's checksum takes in the zero that would end the text.
uint32_t calcPacketCRC(const std::string& key, const std::string& body)
{
    // A std::string keeps a zero after its last character, so reading size() + 1 bytes is allowed:
    // "abc" is summed over 4 bytes. The form field is still sent without the zero.
    return Util::ProtoCRC::calcBufferCRC({body.c_str(), body.size() + 1}, key);
}

void addLocation(TiXmlElement* root, const char* name, const Vertex2i& point)
{
    const LatLon position = CoordConversion::toLL(point);
    TiXmlElement* element = Xml::addElement(root, name);
    Xml::setFloatAttr(element, "lat", position.lat);
    Xml::setFloatAttr(element, "lon", position.lon);
}

std::string formatPoints(std::span<const Vertex2i> points)
{
    // Latitude and longitude are parted by a space, and so are the points: two points give four
    // numbers in a row.
    std::string text;
    for (const Vertex2i& point : points) {
        const LatLon position = CoordConversion::toLL(point);
        text += Text::format("%s%.6f %.6f", text.empty() ? "" : " ", position.lat, position.lon);
    }
    return text;
}

} // namespace

// The stretch is copied, so `route` need only live as long as this call.
RouteFeedbackRequest::RouteFeedbackRequest(FeedbackType type, std::string comment, const Vertex2i& point,
                                           const Vertex2i& userLocation, std::span<const Vertex2i> route)
    : type_(type)
    , comment_(std::move(comment))
    , point_(point)
    , userLocation_(userLocation)
    , routePoints_(stretchAround(point, route))
    , localTime_(Util::formatDateTime(kdTime(), Util::DateTimeFormat::COMPACT, true))
{}

vboost::shared_ptr<Network::HttpRequest> RouteFeedbackRequest::issueRequest() const
{
    // The checksum and the form must use the same text, so it is built once and kept.
    const std::string document = createXmlRequest();
    UrlBuilder url(startupData().getHost(Startup::StartupData::HOST_FEEDBACK));
    url.setAdditionPath("feedback");
    url.addStringParam("uuid", startupData().getEncodedUuid());
    url.addUIntParam("packetid", calcPacketCRC(startupData().getUuid(), document));
    url.addStringParam("lang", startupData().getLang());

    Network::HttpRequest::MultipartBuilder form;
    form.addField("feedback", document);
    return Network::HttpRequest::post(url.buildString(), form);
}

std::string RouteFeedbackRequest::createXmlRequest() const
{
    TiXmlDocument document;
    Xml::addDeclaration(document);
    TiXmlElement* root = Xml::addElement(&document, "feedback");
    Xml::setAttr(root, "uuid", startupData().getUuid());
    Xml::setAttr(root, "sendtime", localTime_);
    addLocation(root, "node_location", point_);
    addLocation(root, "user_location", userLocation_);
    Xml::addTextElement(root, "type", std::to_string(static_cast<int32_t>(type_)));
    Xml::addTextElement(root, "comment", comment_);
    Xml::addTextElement(root, "route", formatPoints(routePoints_));
    return Xml::print(document, Xml::Layout::TABBED);
}

} // namespace Statistics::Feedback
