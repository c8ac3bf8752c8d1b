#pragma once

#include "search/GeoSearchContext.h"
#include "search/GeoSearchResult.h"
#include "search/SearchHostRequest.h"

namespace GeoSearch {

/// Fetches one page of a search.
class GeoSearchRequest final : public SearchHostRequest {
public:
    static constexpr unsigned DEFAULT_RESULT_COUNT = 20;

    /// Gets the zoom of the search, and the page or null when it failed.
    using Callback = vboost::callback<void(int, vboost::shared_ptr<GeoSearchResult>)>;

    /// `initial` marks the first page, and `voice` a spoken query. The provider must outlive the request.
    GeoSearchRequest(std::string query, GeoSearchMode mode, GeoSearchContext context, bool initial, bool voice,
                     const LayerRequestStringProvider* layerProvider);

    void setResultCount(unsigned count) { resultCount_ = count; }
    void setSkipAddress(unsigned count) { skipAddress_ = count; }
    void setSkipOrganiation(unsigned count) { skipOrganization_ = count; }
    void enableAdvertisment(bool enable) { advertisement_ = enable; }
    void setOid(std::string oid) { oid_ = std::move(oid); }
    void setAppleParams(std::string appleLang, std::string appleCtx);
    void setCallback(Callback callback) { callback_ = callback; }

    /// Whether the visible rectangle is sent; otherwise the point is.
    [[nodiscard]] bool isSearchByRect() const { return mode_ != GSM_STREET_BUILDINGS && !query_.empty(); }

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    void onFinished(int status) override;

private:
    bool parse(const std::vector<unsigned char>& body) override;

    [[nodiscard]] bool asksForObjectInfo() const { return mode_ == GSM_OBJECT_BY_OID && query_.empty(); }
    [[nodiscard]] bool asksForShowPoint() const { return isSearchByRect() && initial_; }
    [[nodiscard]] GeoUrlBuilder issueCommonRequest() const;
    [[nodiscard]] GeoUrlBuilder issueSearchByOidRequest() const;
    void addRectangle(UrlBuilder& url) const;
    void addPaging(UrlBuilder& url) const;
    void addAppleParams(UrlBuilder& url) const;

    std::string query_;
    GeoSearchMode mode_;
    GeoSearchContext context_;
    bool initial_;
    bool voice_;
    const LayerRequestStringProvider* layerProvider_;
    bool advertisement_ = true;
    unsigned resultCount_ = DEFAULT_RESULT_COUNT;
    unsigned skipAddress_ = 0;
    unsigned skipOrganization_ = 0;
    std::string oid_;
    Callback callback_;
    vboost::shared_ptr<GeoSearchResult> result_;
};

} // namespace GeoSearch
