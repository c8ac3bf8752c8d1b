#pragma once

#include "common/src/network/ServiceTask.h"
#include "common/src/util/UrlBuilder.h"

namespace Network {
class NetworkTaskRetryPolicy;
}

namespace GeoSearch {

/// Names the layer that the map shows, so that the server can suit its answers to it.
class LayerRequestStringProvider {
public:
    virtual ~LayerRequestStringProvider() = default;
    [[nodiscard]] virtual std::string getLayerRequestString() const = 0;
};

/// What the requests to the search host have in common.
class SearchHostRequest : public Network::SimpleRequest {
public:
    /// A single attempt, ended after 31 seconds even if it is still waiting for the start-up reply.
    static vboost::shared_ptr<Network::NetworkTaskRetryPolicy> makeRetryPolicy();

    /// A page of results, or an address, packed or not: a real one has some tens of kilobytes.
    static constexpr Pal::SizeCap REPLY_CAP{"search reply", 8 * Pal::MIB};

    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }

protected:
    /// The version of the search and geocoding replies that the parser reads.
    static constexpr int SEARCH_PROTOCOL_VERSION = 5;

    [[nodiscard]] static GeoUrlBuilder urlOf(const char* path);
    static void addUuid(UrlBuilder& url);
    static void addLang(UrlBuilder& url);

    /// For a value from Java or from an earlier reply, which must not add or cut off parameters.
    static void addOutsideParam(UrlBuilder& url, std::string_view name, std::string_view value);
};

} // namespace GeoSearch
