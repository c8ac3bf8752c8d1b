#pragma once

#include "search/cards/Annotation.h"

namespace GeoSearch {

/// Where the map should go to show a reply.
struct ShowPoint {
    Vertex2i position;
    int zoom = 0;
    bool focus = false;
};

enum DefaultView : int { DEFAULT_VIEW_ADDRESSES = 0, DEFAULT_VIEW_ORGANIZATIONS = 1 };

/// One reply, or all the pages of one search.
struct GeoSearchResult {
    bool hasMetaInfo = false;
    Annotation::AddressAnnotation::List addresses;
    Annotation::OrganizationAnnotation::List organizations;
    std::vector<std::string> categories;
    int organizationsFound = 0;
    int organizationsLeft = 0;
    int addressesFound = 0;
    int addressesLeft = 0;
    std::optional<ShowPoint> showPoint;
    DefaultView defaultView = DEFAULT_VIEW_ORGANIZATIONS; ///< The list to show first.
    bool showList = false;

    /// Appends what is new in a further page and takes its counts. The display hints stay those of the first page.
    void merge(const GeoSearchResult& page);

    /// The record that Java reads.
    void writeToStream(IO::OutputStream& out) const;
};

} // namespace GeoSearch
