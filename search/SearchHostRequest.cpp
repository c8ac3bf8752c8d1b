/*
 * Builds what search and geocoding requests share: the host and path, the common parameters and
 * the policy of a single attempt.
 */
#include "search/SearchHostRequest.h"

#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "common/src/util/UrlCoder.h"

namespace GeoSearch {

vboost::shared_ptr<Network::NetworkTaskRetryPolicy> SearchHostRequest::makeRetryPolicy()
{
    using Policy = Network::NetworkTaskBasicRetryPolicy;
    return vboost::make_shared<Policy>(Policy::DEFAULT_DELAY_MS, Policy::NO_RETRIES, true);
}

GeoUrlBuilder SearchHostRequest::urlOf(const char* path)
{
    // The host is looked up anew for each URL, not kept.
    GeoUrlBuilder url(startupData().getHost(Startup::StartupData::HOST_SEARCH));
    url.setAdditionPath(path);
    return url;
}

void SearchHostRequest::addUuid(UrlBuilder& url)
{
    url.addStringParam("uuid", startupData().getEncodedUuid());
}

void SearchHostRequest::addLang(UrlBuilder& url)
{
    url.addStringParam("lang", startupData().getLang());
}

void SearchHostRequest::addOutsideParam(UrlBuilder& url, std::string_view name, std::string_view value)
{
    // Without protectValue() a value such as "a&lang=b" could be read as a value and a second
    // parameter.
    url.addStringParam(name, Util::UrlCoder::protectValue(value));
}

} // namespace GeoSearch
