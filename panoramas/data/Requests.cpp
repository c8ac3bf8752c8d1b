/*
 * Builds the three requests sent to the panorama host and reads their replies. Each class supplies
 * issueRequest for the address and read for the body; PanoramaRequest keeps what read returns and
 * hands it to the completion, so a null from read counts as a failure. The steps chain: a place
 * yields a node id, the id yields NodeData, and its imageUrl yields tiles.
 */
#include "panoramas/data/Requests.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/math/Math.h"
#include "common/src/util/UrlCoder.h"
#include "common/src/view/Interpolators.h"
#include "pal/core/Text.h"
#include "pal/http/HttpRequest.h"

#include <tinyxml.h>

#include <cmath>

namespace StreetView {

using namespace Util::XmlUtils;
using Network::HttpRequest;
using Startup::StartupData;
using Util::UrlCoder::urlEncodeString;

NearestNodeIdByPositionRequest::NearestNodeIdByPositionRequest(const LatLon& position, bool preview,
                                                               Completion completion)
    : PanoramaRequest(preview, std::move(completion))
    , position_(position)
{}

float NearestNodeIdByPositionRequest::calcDirection(const LatLon& from, const LatLon& to)
{
    // A degree of longitude shrinks with the cosine of the latitude. From latitude 60, a step of
    // 0.002 degrees east and 0.001 north gives 0.001 for both, hence a direction of 45.
    const float east = std::cos(from.lat * Math::RADIANS_PER_DEGREE) * (to.lon - from.lon);
    // East comes first in atan2, which makes the angle run clockwise from north.
    return normalizeDegrees(std::atan2(east, to.lat - from.lat) * Math::DEGREES_PER_RADIAN);
}

vboost::shared_ptr<HttpRequest> NearestNodeIdByPositionRequest::issueRequest() const
{
    const StartupData& startup = startupData();
    // Longitude goes before latitude here. The uuid arrives already encoded, while the language is
    // encoded on the spot.
    return HttpRequest::get(Text::format("%sstv/hotspot?uuid=%s&ol=stv&oll=%.6f,%.6f&oid=&ver=1%s&lang=%s",
                                         startup.getHost(StartupData::HOST_STREETVIEW).c_str(),
                                         startup.getEncodedUuid().c_str(), position_.lon, position_.lat,
                                         previewSuffix(), urlEncodeString(startup.getLang()).c_str()));
}

vboost::shared_ptr<NodeIdData> NearestNodeIdByPositionRequest::read(const IO::Bytes& body) const
{
    TiXmlDocument document;
    if (!load(IO::asText(body), document))
        return nullptr;
    // A missing element travels through the chain as null, so only the two texts need checking.
    const TiXmlElement* object = child(child(child(&document, "nearestObjects"), "nearestObjects"), "object");
    const auto id = findChildText(object, "id");
    const auto base = findChildText(object, "base");
    if (!id || !base)
        return nullptr;

    const GeoPosition found = GeoPosition::fromText(*base);
    const LatLon node{.lat = found.lat, .lon = found.lon};
    return vboost::make_shared<NodeIdData>(
        NodeIdData{.requested = position_, .node = node, .direction = calcDirection(node, position_), .id = *id});
}

NodeDataByIdRequest::NodeDataByIdRequest(std::string id, bool preview, Completion completion)
    : PanoramaRequest(preview, std::move(completion))
    , id_(std::move(id))
{}

vboost::shared_ptr<HttpRequest> NodeDataByIdRequest::issueRequest() const
{
    const StartupData& startup = startupData();
    return HttpRequest::get(Text::format("%sstv/data?oid=%s&ver=1&uuid=%s%s&lang=%s",
                                         startup.getHost(StartupData::HOST_STREETVIEW).c_str(),
                                         urlEncodeString(id_).c_str(), startup.getEncodedUuid().c_str(),
                                         previewSuffix(), urlEncodeString(startup.getLang()).c_str()));
}

vboost::shared_ptr<NodeData> NodeDataByIdRequest::read(const IO::Bytes& body) const
{
    TiXmlDocument document;
    auto node = vboost::make_shared<NodeData>();
    // fromXml does not set the id, so it comes from the question; StreetViewDataManager uses it as
    // a cache key.
    node->id = id_;
    return load(IO::asText(body), document) && node->fromXml(child(&document, "panorama")) ? node : nullptr;
}

NodeImageForDataRequest::NodeImageForDataRequest(const NodeData& node, const TilePlace& tile, bool preview,
                                                 Completion completion)
    : PanoramaRequest(preview, std::move(completion))
    , imageUrl_(node.imageUrl)
    , tile_(tile)
{}

vboost::shared_ptr<HttpRequest> NodeImageForDataRequest::issueRequest() const
{
    // The address is joined on, not used as a format, so percent signs in it stay untouched. Tile
    // 1, 2 at zoom 3 adds `x=1&y=2&z=3`.
    return HttpRequest::get(imageUrl_ +
                            Text::format("x=%d&y=%d&z=%d%s", tile_.x, tile_.y, tile_.zoom, previewSuffix()));
}

vboost::shared_ptr<const IO::Bytes> NodeImageForDataRequest::read(const IO::Bytes& body) const
{
    // Only emptiness is checked, so a body that is no picture passes here and shows up in
    // decoding.
    return body.empty() ? nullptr : vboost::make_shared<const IO::Bytes>(body);
}

} // namespace StreetView
