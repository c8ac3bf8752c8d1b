#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "search/GeoSearchRequest.h"

namespace GeoSearch {

class GeoSearchResultHandler {
public:
    static constexpr int ERROR_NO_RESULT = 1;

    virtual ~GeoSearchResultHandler() = default;

    /// The result that the searcher holds stays as it was.
    virtual void onError(int code) = 0;

    /// The result of all pages so far. What the last page added begins at the two counts.
    virtual void handleSearchResult(vboost::shared_ptr<const GeoSearchResult> result, unsigned organizationsBefore,
                                    unsigned addressesBefore) = 0;

    /// Reserved: the searcher never calls it.
    virtual void onSearchEvent() {}
};

/// Runs one search at a time and merges its pages. Any search call cancels the request that is running, of which the
/// handler then hears nothing. It is used, called back and destroyed on one thread, which need not be the main one.
class GeoSearcher {
public:
    /// Which part of the two lists a request asks for.
    struct Page {
        unsigned skipAddresses = 0;
        unsigned skipOrganizations = 0;
        unsigned resultCount = GeoSearchRequest::DEFAULT_RESULT_COUNT;
    };

    /// The provider must outlive the searcher.
    explicit GeoSearcher(const LayerRequestStringProvider* layerProvider) : layerProvider_(layerProvider) {}

    void setResultHandler(vboost::weak_ptr<GeoSearchResultHandler> handler) { resultHandler_ = std::move(handler); }
    [[nodiscard]] GeoSearchMode getGeoSearchMode() const { return mode_; }

    /// Whether the last request began a fresh search.
    [[nodiscard]] bool isResultInitial() const { return resultInitial_; }

    void cancelSearchRequest() { request_.cancel(); }
    void clearSearchResults();

    /// Fresh searches, which drop the held result.
    void searchWithQueryAndContext(std::string query, GeoSearchContext context, GeoSearchMode mode, Page page);
    void searchWithQueryAndContext(std::string query, GeoSearchContext context);
    void searchOrganizationsWithQuery(std::string query, GeoSearchContext context);
    void searchAddressesWithQuery(std::string query, GeoSearchContext context);
    void searchNearbyOrganizationsWithContext(GeoSearchContext context);
    void searchStreetBuildings(std::string query, GeoSearchContext context);
    void searchByOid(const std::string& oid, std::string query, GeoSearchContext context, Page page);

    /// Further searches, whose replies are merged into the held result.
    void searchAdditionalResults(std::string query, GeoSearchContext context, GeoSearchMode mode, Page page);
    void searchAdditionalNearbyOrganizations(GeoSearchContext context, unsigned skipOrganizations);
    void searchWithNewContext(std::string query, GeoSearchContext context, GeoSearchMode mode);
    void searchWithNewContext(GeoSearchContext context);

    /// A fresh search, and the next page, in the context of the last search. Without one they report an error at once.
    void searchWithQuery(std::string query);
    void fetchAdditionalResults();

private:
    void doStartNewSearch(std::string query, std::optional<GeoSearchContext> context, GeoSearchMode mode, Page page,
                          const std::string& oid = {});
    void doSearch(bool initial, Page page, const std::string& oid = {});
    void searchRequestCallback(int zoom, vboost::shared_ptr<GeoSearchResult> page);

    const LayerRequestStringProvider* layerProvider_;
    vboost::weak_ptr<GeoSearchResultHandler> resultHandler_;
    std::optional<GeoSearchContext> context_;
    std::string query_;
    GeoSearchMode mode_ = GSM_NONE;
    vboost::shared_ptr<GeoSearchResult> result_;
    bool resultInitial_ = true;
    Network::NetworkTaskHolder request_;
};

} // namespace GeoSearch
