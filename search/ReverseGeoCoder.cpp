/*
 * Looks up the address at a point with one kind of network request. searchAddress() submits a
 * ReverseGeoCodeRequest; issueRequest() builds its URL, parse() keeps the first address of the
 * reply, and onFinished() turns the outcome into one of three handler calls. The handler is held
 * weakly, so a lookup does not keep it alive.
 */
#include "search/ReverseGeoCoder.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/network/NetworkManager.h"
#include "pal/http/HttpRequest.h"
#include "search/GeoSearchParser.h"
#include "search/Refuse.h"

#include <tinyxml.h>

namespace GeoSearch {

ReverseGeoCodeRequest::ReverseGeoCodeRequest(const LatLon& location, const LayerRequestStringProvider* layerProvider,
                                             vboost::weak_ptr<ReverseGeoCodeResultHandler> handler,
                                             std::string appleCtx)
    : location_(location)
    , layerProvider_(layerProvider)
    , handler_(std::move(handler))
    , appleCtx_(std::move(appleCtx))
{}

vboost::shared_ptr<Network::HttpRequest> ReverseGeoCodeRequest::issueRequest() const
{
    GeoUrlBuilder url = urlOf("geocode");
    addUuid(url);
    url.addLatLonParam("ll", location_.lat, location_.lon);
    url.addIntParam("ver", SEARCH_PROTOCOL_VERSION);
    url.addEmptyParam("gzip");
    addLang(url);
    // The provider is read here, not in the constructor, so it must still exist whenever the
    // request is issued.
    url.addStringParam("layer", layerProvider_->getLayerRequestString());
    if (!appleCtx_.empty())
        addOutsideParam(url, "applectx", appleCtx_);
    return Network::HttpRequest::get(url.buildString());
}

bool ReverseGeoCodeRequest::parse(const std::vector<unsigned char>& body)
{
    TiXmlDocument document;
    if (!Util::XmlUtils::load(body, true, REPLY_CAP, document))
        return refuse("ReverseGeoCodeRequest::onBytesReceived()[Could not parse xml]");
    GeoSearchResult result;
    if (!GeoSearchParser().parse(document, result, false, false))
        return refuse("ReverseGeoCodeRequest::onBytesReceived()[Could not parse response]");
    // A reply without addresses is still a successful parse: the null makes onFinished() call
    // onAddressNotFound() instead of onError().
    address_ = result.addresses.empty() ? nullptr : result.addresses.front();
    return true;
}

void ReverseGeoCodeRequest::onFinished(int)
{
    const vboost::shared_ptr<ReverseGeoCodeResultHandler> handler = handler_.lock();
    if (!handler)
        return;
    // Tested before address_, which can be null after a failed parse as well.
    if (!responseParsed_)
        handler->onError();
    else if (!address_)
        handler->onAddressNotFound();
    else
        handler->onAddressFound(address_);
}

void ReverseGeoCoder::searchAddress(const LatLon& location, const LayerRequestStringProvider* layerProvider,
                                    vboost::weak_ptr<ReverseGeoCodeResultHandler> handler)
{
    // No retry policy is passed here, whereas GeoSearcher passes the single-attempt one from
    // makeRetryPolicy().
    Network::NetworkManager::getInstance()->submit(
        vboost::make_shared<ReverseGeoCodeRequest>(location, layerProvider, std::move(handler)));
}

} // namespace GeoSearch
