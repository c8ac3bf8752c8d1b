/*
 * Asks the map list host for the available maps and turns the reply into one Response for the
 * callback. The date of the list already held goes along, so that the server can answer that
 * nothing changed. The reply's date is noted when its headers come and the body when its bytes
 * come; onFinished then puts both together and calls back whatever the status was.
 */
#include "offline/MapListRequest.h"

#include "common/src/io/Gzip.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/UrlBuilder.h"
#include "common/src/util/UrlCoder.h"

#include <tinyxml.h>

namespace CacheDownload {

MapListRequest::MapListRequest(vboost::shared_ptr<AbstractConfig> config, std::string lastModified,
                               std::function<void(Response)> onReady)
    : config_(std::move(config))
    , knownDate_(std::move(lastModified))
    , onReady_(std::move(onReady))
{}

std::optional<Hierarchy::MapList> MapListRequest::parse(IO::ByteSpan body)
{
    TiXmlDocument document;
    if (!Util::XmlUtils::load(body, IO::Zip::isGzip(body), REPLY_CAP, document))
        return std::nullopt;
    const TiXmlElement* root = Util::XmlUtils::child(&document, "maplist");
    return root ? std::optional(Hierarchy::MapList::createFromXml(root)) : std::nullopt;
}

vboost::shared_ptr<Network::HttpRequest> MapListRequest::issueRequest() const
{
    UrlBuilder url(config_->mapListHost());
    url.setAdditionPath("getmaplist/");
    url.addStringParam("uuid", Util::UrlCoder::urlEncodeString(config_->uuid()));
    url.addStringParam("lang", Util::UrlCoder::urlEncodeString(config_->lang()));
    url.addIntParam("ver", config_->version());
    url.addIntParam("size", config_->size());
    url.addFloatParam("scalefactor", config_->scaleFactor(), 1);

    auto request = Network::HttpRequest::get(url.buildString());
    // Without a known date the request is unconditional, and the server has to send the whole
    // list.
    if (!knownDate_.empty())
        request->addHeader("If-Modified-Since", knownDate_);
    request->addHeader("Accept-Encoding", "gzip");
    request->addHeader("Accept-Language", config_->lang());
    return request;
}

void MapListRequest::onResponseRecieved(vboost::shared_ptr<Network::HttpResponse> response)
{
    const char* date = response->getHeader("last-modified");
    // A missing header comes as null, which std::string must not be built from.
    replyDate_ = date ? date : "";
    // Bytes of an earlier reply must not be parsed as this one's if it brings none.
    body_.clear();
}

void MapListRequest::onFinished(int status)
{
    // The status starts as FAILED and changes only below, so a 200 whose body does not parse is
    // reported as FAILED, with an empty list but with its date.
    Response response{.lastModified = replyDate_};
    if (status == Network::HTTP_NOT_MODIFIED) {
        response.status = MapListStatus::UNCHANGED;
    } else if (auto list = status == Network::HTTP_OK ? parse(body_) : std::nullopt) {
        response.status = MapListStatus::UPDATED;
        response.list = std::move(*list);
    }
    onReady_(std::move(response));
}

} // namespace CacheDownload
