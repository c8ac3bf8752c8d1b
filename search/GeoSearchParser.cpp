#include "search/GeoSearchParser.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/math/CoordConversion.h"
#include "pal/core/Text.h"
#include "search/Refuse.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace GeoSearch {
namespace {

using namespace Util::XmlUtils;
using Orvik::MapObject;

constexpr int MAX_ZOOM = 17;

/// An attribute of the form "latitude,longitude". A half that is no number reads as 0.
std::optional<Vertex2i> parseLL(const TiXmlElement* element, const char* attribute)
{
    // The value is read where TinyXML holds it, up to its zero byte; a reply has thousands of them.
    const char* text = findAttr(element, attribute).value_or("").data();
    if (const char* comma = std::strchr(text, ',')) {
        const LatLon point{kdStrtof(text, nullptr), kdStrtof(comma + 1, nullptr)};
        if (!std::isnan(point.lat) && !std::isnan(point.lon))
            return CoordConversion::toXY(point);
    }
    refuse("GeoSearchParser. parseLL()[Could not parse ll: %s]", text);
    return std::nullopt;
}

bool parseDefaultView(const TiXmlElement* meta, GeoSearchResult& result)
{
    const std::optional<std::string> view = findChildText(meta, "defaultview");
    if (!view)
        return refuse("GeoSearchParser::parseDefaultView()[no defaultview tag]");
    if (view != "addresses" && view != "organizations")
        return refuse("GeoSearchParser::parseDefaultView()[unexpected defaultview value: %s]", view->c_str());
    result.defaultView = view == "addresses" ? DEFAULT_VIEW_ADDRESSES : DEFAULT_VIEW_ORGANIZATIONS;
    return true;
}

bool parseShowPoint(const TiXmlElement* meta, GeoSearchResult& result)
{
    const TiXmlElement* element = child(meta, "showpoint");
    if (!element)
        return refuse("GeoSearchParser::parseShowPoint()[no 'showpoint']");
    const std::optional<Vertex2i> centre = parseLL(element, "center");
    if (!centre)
        return false;
    result.showPoint = ShowPoint{.position = *centre,
                                 .zoom = std::clamp(getIntAttr(element, "zoom", 0), 0, MAX_ZOOM),
                                 .focus = getIntAttr(element, "focus", 0) > 0};
    return true;
}

bool parseMetaInfo(const TiXmlElement* meta, GeoSearchResult& result, bool withShowPoint)
{
    if (!meta)
        return refuse("GeoSearchParser::parseMetaInfo()[no 'meta' tag]");
    if (!parseDefaultView(meta, result))
        return false;
    if (const std::optional<std::string> showList = findChildText(meta, "showlist"))
        result.showList = showList == "1";
    if (withShowPoint && !parseShowPoint(meta, result))
        return false;
    result.hasMetaInfo = true;
    return true;
}

int parseCount(const TiXmlElement* list, const char* name)
{
    const std::optional<int> count = findIntAttr(list, name);
    if (!count)
        Logger::log(Logger::LEVEL_ERROR, "GeoSearchParser::parseAddressesOrOrganizations()[wrong '%s' attribute]",
                    name);
    return count.value_or(0);
}

/// Appends a card for each object. `parseDetails(element, mapObject)` reads what is special to the list.
template <class Card, class ParseDetails>
bool parseObjects(const TiXmlElement* list, std::vector<vboost::shared_ptr<Card>>& cards, ParseDetails parseDetails)
{
    for (const TiXmlElement* element : children(list, "object")) {
        const std::optional<Vertex2i> position = parseLL(element, "ll");
        if (!position)
            return false;

        auto object = vboost::make_shared<MapObject>(*position);
        object->beginUpdate();
        if (const auto id = findAttr(element, "id"))
            object->addField(MapObject::FIELD_ID, std::string(*id));
        if (const auto zoomId = findIntAttr(element, "zoomid"))
            object->setZoomId(static_cast<unsigned>(*zoomId));
        object->addField(MapObject::FIELD_UNVERIFIED, getStringAttr(element, "unverified", "0"));
        if (!parseDetails(element, *object))
            return false;
        object->endUpdate();
        cards.push_back(vboost::make_shared<Card>(std::move(object)));
    }
    return true;
}

bool parseHouseRequest(const TiXmlElement* street, MapObject& object)
{
    const std::optional<std::string_view> request = findAttr(street, "housesRequest");
    if (!request)
        return refuse("GeoSearchParser::parseAddressObject()[no 'housesRequest' within address object]");
    if (request->empty())
        return refuse("GeoSearchParser::parseAddressObject()[empty 'housesRequest' within address object]");
    object.addField(MapObject::FIELD_HOUSE_REQUEST, std::string(*request));
    return true;
}

bool parseHouses(const TiXmlElement* list, MapObject& object)
{
    constexpr int UNUSABLE_ZOOM_ID = -1;
    auto houses = vboost::make_shared<Annotation::Houses>();
    houses->zoomId = getIntAttr(list, "zoomid", UNUSABLE_ZOOM_ID);
    if (houses->zoomId == UNUSABLE_ZOOM_ID)
        return false;
    for (const TiXmlElement* house : children(list, "house")) {
        const char* name = house->GetText();
        if (!name)
            continue;
        const std::optional<Vertex2i> position = parseLL(house, "ll");
        if (!position)
            return false;
        houses->houses.push_back({name, *position});
    }
    object.setHouses(std::move(houses));
    return true;
}

bool parseAddressObject(const TiXmlElement* element, MapObject& object)
{
    const std::optional<std::string_view> kind = findAttr(element, "kind");
    if (kind)
        object.addField(MapObject::FIELD_KIND, std::string(*kind));
    object.setTitle(getStringAttr(element, "title"));
    object.setBalloonSubTitle(getStringAttr(element, "subtitle"));
    object.setCardSubTitle(object.getBalloonSubTitle());
    if (kind == "street" && !parseHouseRequest(element, object))
        return false;
    const TiXmlElement* houses = child(element, "houses");
    return !houses || parseHouses(houses, object);
}

bool parseAddresses(const TiXmlElement* list, GeoSearchResult& result)
{
    if (!list)
        return true;
    result.addressesFound = parseCount(list, "found");
    result.addressesLeft = parseCount(list, "left");
    return parseObjects(list, result.addresses, parseAddressObject);
}

} // namespace

bool GeoSearchParser::parse(const TiXmlDocument& document, GeoSearchResult& result, bool withMeta, bool withShowPoint)
{
    const TiXmlElement* root = child(&document, "result");
    if (!root)
        return refuse("GeoSearchParser::onBytesReceived()[no root tag]");
    if (!parseSources(child(root, "attribution")))
        return false;
    if (withMeta && !parseMetaInfo(child(root, "meta"), result, withShowPoint))
        return refuse("GeoSearchParser::onBytesReceived()[could not parse meta]");
    if (!parseAddresses(child(root, "addresses"), result))
        return refuse("GeoSearchParser::onBytesReceived()[Could not parse addresses]");
    if (!parseOrganizations(child(root, "organizations"), result))
        return refuse("GeoSearchParser::onBytesReceived()[Could not parse organizations]");
    return true;
}

bool GeoSearchParser::parseSources(const TiXmlElement* attribution)
{
    for (const TiXmlElement* source : children(attribution, "source")) {
        const TiXmlElement* author = child(source, "author");
        if (!author)
            return refuse("GeoSearchParser::parseSources()[no author tag]");
        const std::string id = getStringAttr(source, "id");
        if (id.empty())
            return refuse(" GeoSearchParser::parseSources()[no id attr in source]");
        sources_['#' + id] = vboost::make_shared<Annotation::Source>(
            Annotation::Source{.name = findChildText(author, "name"), .uri = findChildText(author, "uri")});
    }
    return true;
}

bool GeoSearchParser::parseOrganizations(const TiXmlElement* list, GeoSearchResult& result) const
{
    if (!list)
        return true;
    result.organizationsFound = parseCount(list, "found");
    result.organizationsLeft = parseCount(list, "left");
    for (const TiXmlElement* category : children(child(list, "categories"), "category"))
        result.categories.push_back(getText(category));
    return parseObjects(list, result.organizations, [this](const TiXmlElement* element, MapObject& object) {
        return parseOrganizationObject(element, sources_, object);
    });
}

} // namespace GeoSearch
