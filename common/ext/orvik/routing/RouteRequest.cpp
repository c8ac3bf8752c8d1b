/*
 * Builds the router's URL for a journey, sends it through the network manager and turns the reply
 * into routes for the delegate. After submit(), the request comes from issueRequest(), the body
 * arrives in onBytesReceived(), and onFinished() passes it to a worker task; onLoadTaskCompleted()
 * or fail() then tells the delegate. Vehicle and public transport requests differ in URL,
 * compression and reply format. `submittable_` is false from submit() until onFinished() or
 * cancel(), and does not cover the reading that follows.
 */
#include "common/ext/orvik/routing/RouteRequest.h"

#include "common/ext/orvik/routing/formats/ProtobufRouteConverter.h"
#include "common/ext/orvik/routing/formats/RouteVMapsMLParser.h"
#include "common/src/io/Gzip.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/util/UrlBuilder.h"
#include "pal/http/HttpRequest.h"

#include <utility>

namespace Orvik::Routing {

namespace {

constexpr int PROTOBUF_FORMAT = 2;
constexpr int SECTIONS_VERSION = 4;
constexpr int FULL_TURN_DEGREES = 360;

GeoUrlBuilder beginUrl()
{
    using Startup::StartupData;
    GeoUrlBuilder url(StartupData::getInstance()->getHost(StartupData::HOST_ROUTER));
    url.setAdditionPath("route_builder");
    return url;
}

// For the vehicle form that is sent, which gives its ends in whole plane units; the other two
// forms use addEndsInDegrees().
void addPlanePoint(UrlBuilder& url, std::string_view name, const LatLon& position)
{
    const Vertex2i point = CoordConversion::toXY(position);
    url.addIntPairParam(name, point.x, point.y);
}

void addEndsInDegrees(GeoUrlBuilder& url, const LatLon& start, const LatLon& end)
{
    url.addLatLonParam("point1", start.lat, start.lon);
    url.addLatLonParam("point2", end.lat, end.lon);
}

/// Nothing for a reply that counts as a failure. Only on public transport is "no routes" an answer.
std::optional<Routes> readReply(const IO::Bytes& body, bool publicTransport, bool includesTraffic)
{
    if (publicTransport)
        return RouteVMapsMLParser::parse(body);
    Routes routes = ProtobufRouteConverter::parseProtobuf(body, includesTraffic);
    // The parser returns an empty list both for a reply that it cannot read and for one without
    // routes, so both become a failure here.
    return routes.empty() ? std::nullopt : std::optional(std::move(routes));
}

} // namespace

RouteRequest::RouteRequest(LatLon start, LatLon end, RouteType type, vboost::shared_ptr<ExtraData> extra,
                           unsigned routeCount)
    : start_(start)
    , end_(end)
    , type_(type)
    , extra_(std::move(extra))
    , routeCount_(routeCount)
{}

void RouteRequest::submit(vboost::shared_ptr<Network::NetworkTaskRetryPolicy> policy)
{
    // The flag is tested and cleared in one step. A second submit() before the end is dropped
    // together with its policy.
    if (std::exchange(submittable_, false))
        Network::NetworkManager::getInstance()->submit(shared_from_this(), std::move(policy));
}

void RouteRequest::cancel()
{
    auto* network = Network::NetworkManager::existingInstance();
    // Only a submission that has not ended is withdrawn from the network. The reading task is
    // cancelled in either case, because onFinished() has already set the flag again by the time it
    // runs.
    if (!std::exchange(submittable_, true) && network)
        network->cancel(shared_from_this());
    loadTask_.cancel();
}

std::string RouteRequest::getVehicleRouteNewURL() const
{
    GeoUrlBuilder url = beginUrl();
    url.addStringParam("uuid", startupData().getEncodedUuid());
    url.addIntParam("binary", PROTOBUF_FORMAT);
    url.addIntParam("ver", SECTIONS_VERSION);
    // The traffic flag travels as `mode` here, as 0 or 1. In the other two forms `mode` carries
    // `mode_`, and the flag goes under `jams`.
    url.addIntParam("mode", includesTraffic_);
    if (rebuild_)
        url.addEmptyParam("rebuild");
    // Whole turns drop out: 360 is sent as 0, and 450 as 90.
    if (course_)
        url.addIntParam("dir", *course_ % FULL_TURN_DEGREES);
    if (speed_)
        url.addIntParam("speed", *speed_);
    addPlanePoint(url, "point1", start_);
    addPlanePoint(url, "point2", end_);
    url.addEmptyParam("gzip");
    url.addIntParam("suppress_blocked", suppressBlocked_);
    url.addStringParam("lang", startupData().getLang());
    if (tileEdgePoints_)
        url.addIntParam("div", *tileEdgePoints_);
    // Counts of 0 and 1 both leave the parameter out.
    if (routeCount_ > 1)
        url.addUIntParam("multi", routeCount_);
    url.addStringParam("sections", "base_attr,geometry,visibility,labels,meta");
    return url.buildString();
}

std::string RouteRequest::getPublicTransportRouteURL() const
{
    GeoUrlBuilder url = beginUrl();
    url.addIntParam("mode", mode_);
    url.addStringParam("type", "public_transport");
    addEndsInDegrees(url, start_, end_);
    url.addEmptyParam("utf");
    url.addEmptyParam("taxi_suggest");
    url.addStringParam("lang", startupData().getLang());
    url.addIntParam("jams", includesTraffic_);
    url.addStringParam("uuid", startupData().getEncodedUuid());
    return url.buildString();
}

std::string RouteRequest::getVehicleRouteURL() const
{
    GeoUrlBuilder url = beginUrl();
    url.addIntParam("binary", output_);
    url.addIntParam("mode", mode_);
    url.addFloatParam("factor_penalty", factorPenalty_, 1);
    addEndsInDegrees(url, start_, end_);
    url.addIntParam("jams", includesTraffic_);
    url.addEmptyParam("utf");
    url.addStringParam("uuid", startupData().getEncodedUuid());
    return url.buildString();
}

vboost::shared_ptr<Network::HttpRequest> RouteRequest::issueRequest() const
{
    return Network::HttpRequest::get(isPublicTransport() ? getPublicTransportRouteURL() : getVehicleRouteNewURL());
}

void RouteRequest::onBytesReceived(const std::vector<unsigned char>& bytes)
{
    // Only the vehicle URL asks for gzip. A body that cannot be unpacked becomes an empty one,
    // which onFinished() treats as a failure.
    body_ = isPublicTransport() ? bytes : IO::Zip::gunzip(bytes, REPLY_CAP).value_or(IO::Bytes());
}

void RouteRequest::onFinished(int status)
{
    // Set before the delegate is called, so that it may submit the same request again from within
    // its callback.
    submittable_ = true;
    endedWithoutNetwork_ = status == Network::STATUS_NO_CONNECTIVITY;
    IO::Bytes body = std::exchange(body_, {});
    if (body.empty() || status < 0) {
        // A failure is the submission's one outcome: the network must not park the request and send it again when it
        // comes back, as it does with those that it could not send.
        if (auto* network = Network::NetworkManager::existingInstance())
            network->cancel(shared_from_this());
        // Comes after the cancel above: the delegate may submit this request again, and a later
        // cancel would hit the new submission.
        fail(status == Network::HTTP_NOT_FOUND ? RouteRequestDelegate::ROUTE_BUILDING_ERROR_NOT_FOUND
                                               : RouteRequestDelegate::ROUTE_BUILDING_ERROR_FAILED);
        return;
    }
    // The worker gets copies of what it needs, and leaves the request's members to the main
    // thread.
    auto read = [body = std::move(body), publicTransport = isPublicTransport(), traffic = includesTraffic_] {
        return readReply(body, publicTransport, traffic);
    };
    // A new submission may end while the reply before it is still being read. That older reading
    // must not report as well.
    loadTask_.cancel();
    loadTask_.submit(Tasking::makeTask(std::move(read), [this](const auto& routes) { onLoadTaskCompleted(routes); }));
}

void RouteRequest::onLoadTaskCompleted(const std::optional<Routes>& routes)
{
    // The holder is told first, since the delegate may start this request again at once.
    loadTask_.onFinished();
    // An empty list from public transport still counts as a value, so it reaches the delegate as a
    // finished request.
    if (!routes)
        fail(RouteRequestDelegate::ROUTE_BUILDING_ERROR_NOT_FOUND);
    else if (const auto delegate = delegate_.lock())
        delegate->onRouteRequestFinished(shared_from_this(), *routes);
}

void RouteRequest::fail(RouteRequestDelegate::RouteBuildingError error)
{
    // An expired delegate hears nothing. A live one is kept alive by the lock until the call
    // returns.
    if (const auto delegate = delegate_.lock())
        delegate->onRouteRequestFailed(shared_from_this(), error);
}

} // namespace Orvik::Routing
