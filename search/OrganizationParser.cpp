/*
 * Fills a MapObject from the XML of one organisation. parseOrganizationObject() first copies the
 * name, address, URLs, phones and categories, where gaps are tolerated, and then runs the parsers
 * for hours, advertisement, features, rating and links, which can fail. For hours, advertisement
 * and rating, a missing element counts as success, while one that is present but incomplete gives
 * false. Nothing is undone on failure, so the object may then be partly filled. The sources must
 * already hold every source that the links refer to.
 */
#include "search/OrganizationParser.h"

#include "common/src/io/XmlUtils.h"
#include "search/Refuse.h"

#include <tinyxml.h>

#include <charconv>

namespace GeoSearch {
namespace {

using namespace Annotation;
using namespace Util::XmlUtils;
using Orvik::MapObject;

// Each bit is one day, with Monday as the lowest, and the last three rows are unions: 0x1F is
// Monday to Friday, 0x60 is 0x20 | 0x40, and 0x7F is all seven.
constexpr std::pair<const char*, int> DAY_BITS[] = {
    {"monday", 0x01},   {"tuesday", 0x02}, {"wednesday", 0x04}, {"thursday", 0x08}, {"friday", 0x10},
    {"saturday", 0x20}, {"sunday", 0x40},  {"weekdays", 0x1F},  {"weekend", 0x60},  {"everyday", 0x7F},
};

/// False, adding nothing, for a missing element or one without text.
bool addField(const TiXmlElement* element, MapObject::FieldType type, MapObject& object)
{
    // TinyXML gives text only when the first child is a text node, so an element that begins with
    // a nested element counts as having none.
    const char* text = element ? element->GetText() : nullptr;
    if (text)
        object.addField(type, text);
    return text != nullptr;
}

void addFieldsFromChildren(const TiXmlElement* parent, const char* tag, MapObject::FieldType type, MapObject& object)
{
    for (const TiXmlElement* element : children(parent, tag))
        addField(element, type, object);
}

void parseAddress(const TiXmlElement* element, MapObject& object)
{
    if (!element)
        return;
    const std::string address = getText(element);
    const std::string postalCode = getStringAttr(element, "postalCode");
    object.setBalloonSubTitle(address);
    // The postal code leads, as in "10115 Main Street 1"; without one the address stands alone,
    // with no leading space.
    object.addField(MapObject::FIELD_FULL_ADDRESS, postalCode.empty() ? address : postalCode + ' ' + address);
    object.addField(MapObject::FIELD_ADDRESS, address);
    object.addField(MapObject::FIELD_POSTAL_CODE, postalCode);
}

/// Reads "18:30:00" as far as it fits; the rest stays 0.
TimeValue parseTime(std::string_view text)
{
    TimeValue time;
    const std::pair<int*, unsigned> parts[] = {{&time.hour, 23}, {&time.minute, 59}, {&time.second, 60}};
    for (const auto& [part, highest] : parts) {
        // At most two characters are looked at, but only the digits that parse are removed below,
        // so "9:05" gives hour 9 and minute 5.
        const std::string_view digits = text.substr(0, 2);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Parts read before a bad one are kept: "18:75" gives 18:00:00, and "25:10" gives
        // 00:00:00. Empty text stops here too, as from_chars() finds no digits in it.
        if (error != std::errc() || value > highest)
            break;
        *part = static_cast<int>(value);
        text.remove_prefix(static_cast<size_t>(end - digits.data()));
        if (!text.starts_with(':'))
            break;
        text.remove_prefix(1);
    }
    return time;
}

void parseStatus(const TiXmlElement* status, Hours& hours)
{
    const TiXmlElement* open = child(status, "open");
    // "open" wins when both elements are present; with neither, the status and its time are left
    // as they were.
    const TiXmlElement* state = open ? open : child(status, "closed");
    if (!state)
        return;
    hours.status = open ? HOURS_OPEN : HOURS_CLOSED;
    if (const std::string until = getStringAttr(state, "to"); !until.empty())
        hours.statusTime = parseTime(until);
}

// Combines the day tags and collects the intervals, in whatever order they come: weekdays,
// saturday and an interval from 10:00 to 19:00 give days 0x3F and one timed interval. Unknown tags
// are ignored.
Availability parseAvailability(const TiXmlElement* element)
{
    Availability availability;
    for (const TiXmlElement* item : children(element)) {
        const std::string_view tag = nameOf(item);
        for (const auto& [day, bits] : DAY_BITS)
            availability.days |= tag == day ? bits : 0;
        if (tag == "interval") {
            availability.intervals.push_back(
                {INTERVAL_TIMED, parseTime(getStringAttr(item, "from")), parseTime(getStringAttr(item, "to"))});
        } else if (tag == "twentyFourHours") {
            availability.intervals.push_back({INTERVAL_TWENTY_FOUR_HOURS});
        } else if (tag == "unavailable") {
            availability.intervals.push_back({INTERVAL_UNAVAILABLE});
        }
    }
    return availability;
}

bool parseHours(const TiXmlElement* element, MapObject& object)
{
    if (!element)
        return true;
    auto hours = vboost::make_shared<Hours>();
    parseStatus(child(element, "status"), *hours);
    for (const TiXmlElement* text : children(element, "text"))
        hours->texts.push_back(getText(text));
    for (const TiXmlElement* availability : children(element, "availability")) {
        hours->availabilities.push_back(parseAvailability(availability));
        // An availability that names days but no interval, not even twentyFourHours or
        // unavailable, fails the whole organisation. The hours are attached only after the loop,
        // so none are set in that case.
        if (hours->availabilities.back().intervals.empty())
            return false;
    }
    object.setHours(std::move(hours));
    return true;
}

bool parseAdvertisement(const TiXmlElement* advert, MapObject& object)
{
    if (!advert)
        return true;
    addField(child(advert, "title"), MapObject::FIELD_ADVERT_TITLE, object);
    // The text is the one required part; by the time it is found missing, the title may already
    // have been added.
    if (!addField(child(advert, "text"), MapObject::FIELD_ADVERT_TEXT, object))
        return false;
    addField(child(advert, "extra"), MapObject::FIELD_ADVERT_EXTRA, object);
    addFieldsFromChildren(advert, "disclaimer", MapObject::FIELD_ADVERT_DISCLAIMER, object);
    addField(child(advert, "url"), MapObject::FIELD_ADVERT_URL, object);
    return true;
}

std::optional<FeatureType> featureTypeNamed(std::string_view name)
{
    if (name == "enum")
        return FEATURE_ENUM;
    if (name == "text")
        return FEATURE_TEXT;
    if (name == "bool")
        return FEATURE_BOOL;
    return std::nullopt;
}

bool parseFeatures(const TiXmlElement* features, MapObject& object)
{
    for (const TiXmlElement* element : children(features, "feature")) {
        const std::string typeName = getStringAttr(element, "type");
        const std::optional<FeatureType> type = featureTypeNamed(typeName);
        // An unknown type is refused, not skipped, unlike an unknown link kind, which
        // sourceKindNamed() maps to SOURCE_OTHER.
        if (!type)
            return refuse("GeoSearchParser. parseFeatures()[unexpected feature type: %s]", typeName.c_str());

        Feature feature(*type, getStringAttr(element, "id"), getChildText(element, "name"));
        for (const TiXmlElement* value : children(element, "value"))
            feature.addTextValue({.id = getStringAttr(value, "id"), .text = getText(value)});
        // The optional holds a value by now, so this compares the type itself. An enum may have
        // several values, while text and bool may have one or none; "preview" is read for these
        // two only.
        if (type != FEATURE_ENUM) {
            if (feature.getValues().size() > 1) {
                return refuse(
                    "GeoSearchParser. parseFeatureValues()[Could be the only one value within text or bool feature]");
            }
            feature.setPreview(getBoolAttr(element, "preview"));
        }
        object.addFeature(std::move(feature));
    }
    return true;
}

bool parseRating(const TiXmlElement* element, MapObject& object)
{
    if (!element)
        return true;
    auto rating = vboost::make_shared<Rating>();
    const TiXmlElement* score = child(element, "score");
    // The score must be present and both counts readable. The rating is attached only once it is
    // complete, so a failure leaves no half-read one in the object.
    if (!score || !getChildValueAsInt(element, "ratings", rating->ratings) ||
        !getChildValueAsInt(element, "reviews", rating->reviews))
        return false;
    rating->score = getValueAsFloat(score);
    object.setRating(std::move(rating));
    return true;
}

SourceLink::SourceKind sourceKindNamed(std::string_view name)
{
    if (name == "partner")
        return SourceLink::SOURCE_PARTNER;
    return name == "provider" ? SourceLink::SOURCE_PROVIDER : SourceLink::SOURCE_OTHER;
}

bool parseSourceLinks(const TiXmlElement* element, const Sources& sources, MapObject& object)
{
    std::vector<SourceLink> links;
    for (const TiXmlElement* link : children(element, "link")) {
        const std::string reference = getStringAttr(link, "aref");
        // The keys include the '#': an aref of "#3" finds the source with the id 3. Several links
        // may share one source.
        const auto source = sources.find(reference);
        if (source == sources.end())
            return refuse("GeoSearchParser::parseSourceLinks()[unknown source: %s]", reference.c_str());
        const std::string href = getStringAttr(link, "href");
        links.push_back({.source = source->second,
                         .kind = sourceKindNamed(getStringAttr(link, "kind")),
                         .href = href.empty() ? std::nullopt : std::optional(href)});
    }
    // Also reached when there are no links, which sets an empty list; after an unknown source it
    // is not reached, so the links read before it are dropped.
    object.setSourceLinks(std::move(links));
    return true;
}

} // namespace

bool parseOrganizationObject(const TiXmlElement* element, const Sources& sources, MapObject& object)
{
    object.addField(MapObject::FIELD_KIND, "organization");
    object.setTitle(getChildText(element, "name"));
    parseAddress(child(element, "address"), object);
    addFieldsFromChildren(child(element, "urls"), "url", MapObject::FIELD_URL, object);
    for (const TiXmlElement* phone : children(child(element, "phones"), "phone"))
        object.addPhone({getStringAttr(phone, "type"), getStringAttr(phone, "info"), getText(phone)});
    addFieldsFromChildren(child(element, "categories"), "category", MapObject::FIELD_CATEGORY, object);

    // The chain stops at the first failure, so the parsers after it do not run and their parts
    // stay unread.
    return parseHours(child(element, "hours"), object) && parseAdvertisement(child(element, "advert"), object) &&
           parseFeatures(child(element, "features"), object) && parseRating(child(element, "rating"), object) &&
           parseSourceLinks(child(element, "links"), sources, object);
}

} // namespace GeoSearch
