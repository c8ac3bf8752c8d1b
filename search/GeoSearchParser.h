#pragma once

#include "search/GeoSearchResult.h"
#include "search/OrganizationParser.h"

class TiXmlDocument;

namespace GeoSearch {

/// Reads a reply of the search host (docs/formats/search.md). One bad object fails the whole reply.
class GeoSearchParser {
public:
    /// `withMeta` makes the "meta" element required, and `withShowPoint` the show point within it; without them these
    /// are not read. After a failure, which is logged, the result holds what came before it.
    bool parse(const TiXmlDocument& document, GeoSearchResult& result, bool withMeta, bool withShowPoint);

private:
    bool parseSources(const TiXmlElement* attribution);
    bool parseOrganizations(const TiXmlElement* list, GeoSearchResult& result) const;

    Sources sources_;
};

} // namespace GeoSearch
