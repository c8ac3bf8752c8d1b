/*
 * Serialises address and organisation cards, and appends to a list those cards of a further page
 * that it does not hold yet. Each card writes the common part through Annotation::writeToStream()
 * first and its own fields after it, without names, so the order of the writes is the format that
 * a reader must follow. Addresses are told apart by title and subtitle, organisations by id.
 */
#include "search/cards/Annotation.h"

#include "common/src/io/Collections.h"
#include "search/AppendUnique.h"

namespace Annotation {
namespace {

// Shared by equals() and copyUnique(), so that the two agree: the same title with two different
// subtitles makes two addresses.
std::pair<std::string, std::string> keyOf(const AddressAnnotation& card)
{
    return {card.getTitle(), card.getSubtitle()};
}

} // namespace

void Annotation::writeToStream(IO::OutputStream& out) const
{
    writePoint(out, getPosition());
    out.writeString(getTitle());
    out.writeString(getSubtitle());
    out.writeString(getKind());
    out.writeInt(static_cast<int32_t>(getZoomId()));
}

bool AddressAnnotation::equals(const AddressAnnotation& other) const
{
    return keyOf(*this) == keyOf(other);
}

void AddressAnnotation::writeToStream(IO::OutputStream& out) const
{
    Annotation::writeToStream(out);
    IO::writeOptionalRecord(out, getHouses());
    out.writeString(getHouseRequest());
}

void AddressAnnotation::copyUnique(List& target, const List& source)
{
    GeoSearch::appendUnique(target, source, [](const auto& card) { return keyOf(*card); });
}

std::string OrganizationAnnotation::getTitle() const
{
    std::string name = getSingleField(Field::FIELD_NAME);
    // The qualified call reaches the base version; a plain getTitle() would call this method again
    // without end.
    return name.empty() ? Annotation::getTitle() : name;
}

Advertisement OrganizationAnnotation::getAdvertisement() const
{
    // The parser adds one field for each disclaimer, so these are read as a list and the rest as
    // single values.
    return {
        .title = getSingleField(Field::FIELD_ADVERT_TITLE),
        .text = getSingleField(Field::FIELD_ADVERT_TEXT),
        .extra = getSingleField(Field::FIELD_ADVERT_EXTRA),
        .disclaimers = getMapObject()->getFields(Field::FIELD_ADVERT_DISCLAIMER),
        .url = getSingleField(Field::FIELD_ADVERT_URL),
    };
}

void OrganizationAnnotation::writeToStream(IO::OutputStream& out) const
{
    Annotation::writeToStream(out);
    out.writeString(getId());
    // The common part already carries a title, so the reader must expect a second one after the
    // id.
    out.writeString(getTitle());
    out.writeString(getAddress());
    out.writeString(getPostalCode());
    out.writeString(getFullAddress());
    IO::writeStrings(out, getUrls());
    IO::writeRecords(out, getPhones());
    IO::writeStrings(out, getCategories());
    getAdvertisement().writeToStream(out);
    out.writeBool(isUnverified());
    IO::writeOptionalRecord(out, getRating());
    IO::writeRecords(out, getFeatures());
    IO::writeOptionalRecord(out, getOpeningHours());
    IO::writeRecords(out, getSourceLinks());
}

void OrganizationAnnotation::copyUnique(List& target, const List& source)
{
    // Only the id counts, so a card whose id is already held is left out even if its other fields
    // differ. The cards must not be null.
    GeoSearch::appendUnique(target, source, [](const auto& card) { return card->getId(); });
}

} // namespace Annotation
