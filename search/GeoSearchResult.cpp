/*
 * Joins the pages of one search into a single result and serialises it; GeoSearcher calls merge()
 * for a page that arrives while a result is held.
 */
#include "search/GeoSearchResult.h"

#include "common/src/io/Collections.h"
#include "search/AppendUnique.h"

namespace GeoSearch {

void GeoSearchResult::merge(const GeoSearchResult& page)
{
    Annotation::OrganizationAnnotation::copyUnique(organizations, page.organizations);
    Annotation::AddressAnnotation::copyUnique(addresses, page.addresses);
    appendUnique(categories, page.categories, [](const std::string& category) { return category; });
    // The counts are replaced, not added up: with organizationsLeft at 30, a page that says 10
    // leaves 10.
    organizationsFound = page.organizationsFound;
    organizationsLeft = page.organizationsLeft;
    addressesFound = page.addressesFound;
    addressesLeft = page.addressesLeft;
}

void GeoSearchResult::writeToStream(IO::OutputStream& out) const
{
    // The values are written without names, so their order is the format: a field added or moved
    // here must be matched in the reader.
    out.writeBool(hasMetaInfo);
    IO::writeRecords(out, addresses);
    IO::writeRecords(out, organizations);
    IO::writeStrings(out, categories);
    out.writeInt(organizationsFound);
    out.writeInt(organizationsLeft);
    out.writeInt(addressesFound);
    out.writeInt(addressesLeft);
    IO::writeOptional(out, showPoint, [&](const ShowPoint& point) {
        Annotation::writePoint(out, point.position);
        out.writeInt(point.zoom);
        out.writeBool(point.focus);
    });
    out.writeInt(defaultView);
    out.writeBool(showList);
}

} // namespace GeoSearch
