#include "search/GeoSearchRequest.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/location/LocationManager.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Arithmetic.h"
#include "pal/http/HttpRequest.h"
#include "search/GeoSearchParser.h"
#include "search/Refuse.h"

#include <tinyxml.h>

namespace GeoSearch {
namespace {

constexpr float KMH_PER_METRE_A_SECOND = 3.6F;

/// A search may run on any thread, so it must not be what creates the location manager.
void addOwnPosition(GeoUrlBuilder& url)
{
    const Location::LocationManager* manager = Location::LocationManager::existingInstance();
    const Location::Location fix = manager ? manager->getLastLocation() : Location::Location{};
    if (!fix.isUsable())
        return;
    url.addLatLonParam("my_pos", fix.latitude, fix.longitude);
    url.addIntParam("my_pos_accuracy", Pal::saturate(fix.accuracy));
    if (fix.course >= 0)
        url.addIntParam("my_dir", Pal::saturate(fix.course));
    if (fix.speed >= 0)
        url.addIntParam("my_speed", Pal::saturate(fix.speed * KMH_PER_METRE_A_SECOND));
}

} // namespace

GeoSearchRequest::GeoSearchRequest(std::string query, GeoSearchMode mode, GeoSearchContext context, bool initial,
                                   bool voice, const LayerRequestStringProvider* layerProvider)
    : query_(std::move(query))
    , mode_(mode)
    , context_(std::move(context))
    , initial_(initial)
    , voice_(voice)
    , layerProvider_(layerProvider)
{}

void GeoSearchRequest::setAppleParams(std::string appleLang, std::string appleCtx)
{
    context_.hasAppleParams = true;
    context_.appleLang = std::move(appleLang);
    context_.appleCtx = std::move(appleCtx);
}

vboost::shared_ptr<Network::HttpRequest> GeoSearchRequest::issueRequest() const
{
    GeoUrlBuilder url = asksForObjectInfo() ? issueSearchByOidRequest() : issueCommonRequest();
    url.addStringParam("layer", layerProvider_->getLayerRequestString());
    return Network::HttpRequest::get(url.buildString());
}

GeoUrlBuilder GeoSearchRequest::issueCommonRequest() const
{
    GeoUrlBuilder url = urlOf("searchnearby");
    if (!query_.empty())
        url.addStringParam("what", Util::UrlCoder::urlEncodeString(query_));
    if (isSearchByRect()) {
        addRectangle(url);
    } else {
        const LatLon point = CoordConversion::toLL(context_.point);
        url.addLatLonParam("ll", point.lat, point.lon);
    }
    if (asksForShowPoint())
        url.addIntParam("showpoint", 1);
    addOwnPosition(url);
    url.addIntParam("zoom", context_.zoom);
    addPaging(url);
    if (advertisement_)
        url.addEmptyParam("advert");
    url.addIntParam("ver", SEARCH_PROTOCOL_VERSION);
    url.addIntParam("utf", 1);
    url.addEmptyParam("gzip");
    url.addIntParam("prefix", 0);
    addLang(url);
    addUuid(url);
    if (voice_)
        url.addEmptyParam("qvoice");
    addAppleParams(url);
    if (!oid_.empty())
        addOutsideParam(url, "oid", oid_);
    return url;
}

GeoUrlBuilder GeoSearchRequest::issueSearchByOidRequest() const
{
    GeoUrlBuilder url = urlOf("searchobjectinfo");
    url.addIntParam("ver", SEARCH_PROTOCOL_VERSION);
    addOutsideParam(url, "oid", oid_);
    addRectangle(url);
    url.addIntParam("zoom", context_.zoom);
    addLang(url);
    addUuid(url);
    addAppleParams(url);
    url.addIntParam("utf", 1);
    url.addEmptyParam("gzip");
    return url;
}

void GeoSearchRequest::addRectangle(UrlBuilder& url) const
{
    const LatLon topLeft = CoordConversion::toLL(context_.topLeft);
    const LatLon bottomRight = CoordConversion::toLL(context_.bottomRight);
    url.addFloatParam("tl_lat", topLeft.lat);
    url.addFloatParam("tl_lon", topLeft.lon);
    url.addFloatParam("br_lat", bottomRight.lat);
    url.addFloatParam("br_lon", bottomRight.lon);
}

void GeoSearchRequest::addPaging(UrlBuilder& url) const
{
    url.addIntParam("results", resultCount_);
    if (!initial_)
        url.addIntParam("reask", 1);
    if (mode_ == GSM_ORGANIZATIONS || mode_ == GSM_QUERY || mode_ == GSM_OBJECT_BY_OID) {
        url.addEmptyParam("org");
        url.addIntParam("oresults", resultCount_);
        url.addIntParam("oskip", skipOrganization_);
    } else if (mode_ == GSM_STREET_BUILDINGS) {
        url.addEmptyParam("gethouses");
    }
    url.addStringParam("sort", "uniform");
    url.addIntParam("skip", skipAddress_);
}

void GeoSearchRequest::addAppleParams(UrlBuilder& url) const
{
    if (context_.hasAppleParams) {
        addOutsideParam(url, "applelang", context_.appleLang);
        addOutsideParam(url, "applectx", context_.appleCtx);
    }
}

bool GeoSearchRequest::parse(const std::vector<unsigned char>& body)
{
    TiXmlDocument document;
    if (!Util::XmlUtils::load(body, true, REPLY_CAP, document))
        return refuse("GeoSearchRequest::onBytesReceived()[Could not parse xml]");
    result_ = vboost::make_shared<GeoSearchResult>();
    return GeoSearchParser().parse(document, *result_, !asksForObjectInfo(), asksForShowPoint());
}

void GeoSearchRequest::onFinished(int)
{
    callback_(static_cast<int>(context_.zoom), responseParsed_ ? result_ : nullptr);
}

} // namespace GeoSearch
