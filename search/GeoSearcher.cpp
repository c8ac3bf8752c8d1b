/*
 * Funnels every kind of search into doSearch(), which submits one request built from the stored
 * query, mode and context. Fresh searches come through doStartNewSearch(), which drops the held
 * result first; further ones keep it, so that searchRequestCallback() merges the reply into it.
 * The callback then passes the whole result to the handler, with the list sizes from before the
 * merge. A missing context takes the same callback with a null page, and so ends in onError().
 */
#include "search/GeoSearcher.h"

namespace GeoSearch {
namespace {

constexpr unsigned STREET_BUILDINGS_COUNT = 1000;

/// The page that follows what a result holds.
GeoSearcher::Page pageAfter(const GeoSearchResult* result)
{
    if (!result)
        return {};
    // resultCount keeps its default: 20 organizations and 5 addresses held give a page that skips
    // 20 and 5 and asks for 20.
    return {.skipAddresses = static_cast<unsigned>(result->addresses.size()),
            .skipOrganizations = static_cast<unsigned>(result->organizations.size())};
}

} // namespace

void GeoSearcher::clearSearchResults()
{
    cancelSearchRequest();
    mode_ = GSM_NONE;
    query_.clear();
    // From here on searchWithQuery() and fetchAdditionalResults() report an error, until another
    // search supplies a context.
    context_.reset();
    result_.reset();
}

void GeoSearcher::searchWithQueryAndContext(std::string query, GeoSearchContext context, GeoSearchMode mode, Page page)
{
    doStartNewSearch(std::move(query), std::move(context), mode, page);
}

void GeoSearcher::searchWithQueryAndContext(std::string query, GeoSearchContext context)
{
    doStartNewSearch(std::move(query), std::move(context), GSM_QUERY, {});
}

void GeoSearcher::searchOrganizationsWithQuery(std::string query, GeoSearchContext context)
{
    doStartNewSearch(std::move(query), std::move(context), GSM_ORGANIZATIONS, {});
}

void GeoSearcher::searchAddressesWithQuery(std::string query, GeoSearchContext context)
{
    doStartNewSearch(std::move(query), std::move(context), GSM_ADDRESSES, {});
}

void GeoSearcher::searchNearbyOrganizationsWithContext(GeoSearchContext context)
{
    // The empty query makes isSearchByRect() false, so the request sends the point instead of the
    // visible rectangle.
    doStartNewSearch({}, std::move(context), GSM_ORGANIZATIONS, {});
}

void GeoSearcher::searchStreetBuildings(std::string query, GeoSearchContext context)
{
    doStartNewSearch(std::move(query), std::move(context), GSM_STREET_BUILDINGS, {});
}

void GeoSearcher::searchByOid(const std::string& oid, std::string query, GeoSearchContext context, Page page)
{
    doStartNewSearch(std::move(query), std::move(context), GSM_OBJECT_BY_OID, page, oid);
}

void GeoSearcher::searchWithQuery(std::string query)
{
    // The argument is a copy of context_, so doStartNewSearch() can move it back into the member;
    // an empty one stays empty and ends in onError().
    doStartNewSearch(std::move(query), context_, GSM_QUERY, {});
}

void GeoSearcher::searchAdditionalResults(std::string query, GeoSearchContext context, GeoSearchMode mode, Page page)
{
    query_ = std::move(query);
    context_ = std::move(context);
    mode_ = mode;
    doSearch(false, page);
}

void GeoSearcher::searchAdditionalNearbyOrganizations(GeoSearchContext context, unsigned skipOrganizations)
{
    searchAdditionalResults({}, std::move(context), GSM_ORGANIZATIONS, {.skipOrganizations = skipOrganizations});
}

void GeoSearcher::searchWithNewContext(std::string query, GeoSearchContext context, GeoSearchMode mode)
{
    searchAdditionalResults(std::move(query), std::move(context), mode, {});
}

void GeoSearcher::searchWithNewContext(GeoSearchContext context)
{
    searchAdditionalResults(query_, std::move(context), mode_, {});
}

void GeoSearcher::fetchAdditionalResults()
{
    doSearch(false, pageAfter(result_.get()));
}

void GeoSearcher::doStartNewSearch(std::string query, std::optional<GeoSearchContext> context, GeoSearchMode mode,
                                   Page page, const std::string& oid)
{
    result_.reset();
    query_ = std::move(query);
    context_ = std::move(context);
    mode_ = mode;
    doSearch(true, page, oid);
}

void GeoSearcher::doSearch(bool initial, Page page, const std::string& oid)
{
    resultInitial_ = initial;
    // The running request is cancelled even when a missing context lets no new one start.
    cancelSearchRequest();
    if (!context_) {
        searchRequestCallback(0, nullptr);
        return;
    }

    const auto request =
        vboost::make_shared<GeoSearchRequest>(query_, mode_, *context_, initial, false, layerProvider_);
    request->setSkipAddress(page.skipAddresses);
    request->setSkipOrganiation(page.skipOrganizations);
    request->setResultCount(mode_ == GSM_STREET_BUILDINGS ? STREET_BUILDINGS_COUNT : page.resultCount);
    request->setOid(oid);
    request->setCallback(vboost::bind<&GeoSearcher::searchRequestCallback>(this));
    request_.submit(request, GeoSearchRequest::makeRetryPolicy());
}

void GeoSearcher::searchRequestCallback(int, vboost::shared_ptr<GeoSearchResult> page)
{
    // Comes before the handler is called, because the handler may start another search, which uses
    // the same holder.
    request_.onFinished();
    const vboost::shared_ptr<GeoSearchResultHandler> handler = resultHandler_.lock();
    if (!handler)
        return;
    if (!page) {
        handler->onError(GeoSearchResultHandler::ERROR_NO_RESULT);
        return;
    }

    // Must be taken before merge(), which grows the lists: with 20 organizations held and 15 new
    // ones, the handler gets 35 and the count 20. For a first page both counts are 0.
    const Page held = pageAfter(result_.get());
    // merge() changes the shared object in place, so a pointer that the handler kept from an
    // earlier page shows the new entries too.
    if (result_)
        result_->merge(*page);
    else
        result_ = std::move(page);
    handler->handleSearchResult(result_, held.skipOrganizations, held.skipAddresses);
}

} // namespace GeoSearch
