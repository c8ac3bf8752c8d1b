/*
 * Builds the GET requests for jams and their styles and passes the packed body to a callback. Both
 * URLs run through beginUrl and finishUrl, with the request's own parameters added in between. The
 * body is collected in body_, cleared on a retry, and handed over in onFinished.
 */
#include "common/src/jams/JamsRequest.h"

#include "common/src/jams/JamsStyles.h"
#include "common/src/util/ProtoCRC.h"
#include "common/src/util/UrlBuilder.h"
#include "pal/core/Text.h"
#include "pal/http/HttpRequest.h"

#include <utility>

namespace Network::Requests {

namespace {

constexpr int PROTOCOL_VERSION = 2;
constexpr int PROTOBUF_FORMAT = 2;

} // namespace

void TrafficRequest::onFinished(int status)
{
    // The body of an unsuccessful reply is dropped, so the callback can take any body it gets as a
    // successful one.
    if (!isSuccess(status))
        body_.reset();
    // A moved-from optional would still hold a value, so the exchange is what empties body_.
    onCompleted_(std::exchange(body_, std::nullopt));
}

UrlBuilder TrafficRequest::beginUrl(const char* path)
{
    UrlBuilder url(startupData().getHost(Startup::StartupData::HOST_TRAFFIC_GET));
    url.setAdditionPath(path);
    url.addStringParam("uuid", startupData().getEncodedUuid());
    return url;
}

vboost::shared_ptr<HttpRequest> TrafficRequest::finishUrl(UrlBuilder url) const
{
    url.addStringParam("scalefactor", hd_ ? "2.0" : "1.0");
    return HttpRequest::get(url.buildString());
}

vboost::shared_ptr<HttpRequest> JamsStylesRequest::issueRequest() const
{
    return finishUrl(beginUrl("tjamstyles.gz"));
}

JamsRequest::JamsRequest(const Vertex2i& topLeft, const Vertex2i& bottomRight, int zoom, bool hd,
                         const JamsStyles& styles, Callback onCompleted)
    : TrafficRequest(hd, std::move(onCompleted))
    , topLeft_(topLeft)
    , bottomRight_(bottomRight)
    , zoom_(zoom)
    , styles_(styles)
{}

bool JamsRequest::isReadyToPerform() const
{
    // JamsLevel decodes the reply with the table from these styles, and JamsData fails without
    // one.
    return TrafficRequest::isReadyToPerform() && styles_.isLoaded();
}

vboost::shared_ptr<HttpRequest> JamsRequest::issueRequest() const
{
    UrlBuilder url = beginUrl("jamsvec");
    url.addIntParam("zoom", zoom_);
    url.addIntParam("tl_x", topLeft_.x);
    url.addIntParam("tl_y", topLeft_.y);
    url.addIntParam("br_x", bottomRight_.x);
    url.addIntParam("br_y", bottomRight_.y);
    // Must be computed from the same five numbers that are sent above, or the id would not match
    // its request.
    url.addUIntParam("packetid", calcJamsPacketCRC(topLeft_.x, topLeft_.y, bottomRight_.x, bottomRight_.y, zoom_,
                                                   startupData().getUuid()));
    url.addIntParam("ver", PROTOCOL_VERSION);
    url.addEmptyParam("betajams");
    url.addIntParam("binary", PROTOBUF_FORMAT);
    url.addEmptyParam("gzip");
    return finishUrl(std::move(url));
}

uint32_t JamsRequest::calcJamsPacketCRC(int left, int top, int right, int bottom, int zoom, std::string_view key)
{
    // The numbers are joined without separators, so 10, 20, 30, 40 at zoom 5 give "102030405".
    // Their order is part of the checksum.
    return Util::ProtoCRC::calcBufferCRC(Text::format("%i%i%i%i%d", left, top, right, bottom, zoom), key);
}

} // namespace Network::Requests
