/*
 * Turns the service's XML about a node into NodeData and works out the measurements of each zoom
 * level. NodeData::fromXml drives the rest, and its order matters: tile size, horizontal span and
 * direction must be in place before readZoom uses them. An unreadable zoom level rejects the whole
 * node, while a bad thoroughfare or house marker is only left out. Angles become radians as they
 * are read; positions stay in degrees.
 */
#include "panoramas/data/NodeData.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/math/Math.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace StreetView {

namespace {

using namespace Util::XmlUtils;

/// A tile is drawn as four rows of quads, each at least a pixel high.
constexpr int MIN_TILE_HEIGHT = 4;

bool readAngle(const TiXmlElement* pair, const char* tag, float& radians)
{
    const auto text = findChildText(pair, tag);
    if (text)
        radians = kdStrtof(text->c_str(), nullptr) * Math::PI / 180;
    // Infinity and NaN are refused here, so they cannot spread into the camera angles.
    return text && std::isfinite(radians);
}

bool readPoint(const TiXmlElement* parent, GeoPosition& position)
{
    const auto text = findChildText(child(parent, "gml:Point"), "gml:pos");
    if (text)
        position = GeoPosition::fromText(*text);
    return text.has_value();
}

bool readTiles(const TiXmlElement* images, NodeData& node)
{
    constexpr std::string_view PLACEHOLDER = "&%c";
    if (!getChildValueAsString(images, "href", node.imageUrl))
        return false;
    // Both `p?a=1&%c` and `p?a=1` end up as `p?a=1&`.
    if (node.imageUrl.ends_with(PLACEHOLDER))
        node.imageUrl.resize(node.imageUrl.size() - PLACEHOLDER.size());
    node.imageUrl += '&';

    const TiXmlElement* tiles = child(images, "Tiles");
    // readZoom divides by both sizes, so neither may be 0.
    return getChildValueAsInt(tiles, "width", node.tileWidth) && getChildValueAsInt(tiles, "height", node.tileHeight) &&
           node.tileWidth > 0 && node.tileHeight >= MIN_TILE_HEIGHT;
}

bool readZoom(const TiXmlElement* zoom, NodeData& node)
{
    int level = 0;
    ZoomSize size;
    if (!getChildValueAsInt(zoom, "level", level) || !getChildValueAsInt(zoom, "width", size.width) ||
        !getChildValueAsInt(zoom, "height", size.height) || size.width <= 0 || size.height <= 0)
        return false;

    // With 256-pixel tiles, a level of 1000 by 600 has 3 columns, as the last 232 pixels are
    // dropped, and 599 / 256 + 1 = 3 rows.
    size.columns = size.width / node.tileWidth;
    size.rows = (size.height - 1) / node.tileHeight + 1;
    // The width covers the full circle and the scale is the same in both directions, so 1000 by
    // 500 gives pi.
    const float verticalSpan = 2 * Math::PI * static_cast<float>(size.height) / static_cast<float>(size.width);
    size.camera = {.direction = node.direction, .span = {node.span.horizontal, verticalSpan}};
    node.zoomSizes[level] = size;
    // Both bounds start at 0, so the range includes 0 even if no such level is listed, and the
    // lower bound cannot pass the upper.
    node.minZoom = std::min(node.minZoom, level);
    node.maxZoom = std::max(node.maxZoom, level);
    return true;
}

/// Leaves out the items that are malformed.
template <class Item>
std::vector<vboost::shared_ptr<Item>> readList(const TiXmlElement* list, const char* tag)
{
    std::vector<vboost::shared_ptr<Item>> items;
    for (const TiXmlElement* element : children(list, tag)) {
        if (auto item = vboost::make_shared<Item>(); item->fromXml(element))
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace

bool Angles::fromXML(const TiXmlElement* element)
{
    return readAngle(element, "gml:horizontalAngle", horizontal) && readAngle(element, "gml:verticalAngle", vertical);
}

GeoPosition GeoPosition::fromText(std::string_view text)
{
    const auto next = [&text] { return Text::takeFloat(text).value_or(0); };
    // Braced initialisers are evaluated left to right, so "37.6 55.7" gives longitude 37.6,
    // latitude 55.7 and height 0.
    return {.lon = next(), .lat = next(), .height = next()};
}

bool Thoroughfare::fromXml(const TiXmlElement* element)
{
    const TiXmlElement* connection = child(element, "Connection");
    return direction.fromXML(child(element, "Direction")) && getChildValueAsString(connection, "gml:name", name) &&
           getChildValueAsString(connection, "href", href);
}

bool HouseMarker::fromXml(const TiXmlElement* element)
{
    const auto style = findChildText(element, "style");
    // An absent style compares unequal and is refused below; a different style is accepted with
    // the flag false.
    markerStyle = style == "#markerStyle";
    return style && getChildValueAsString(element, "gml:description", description) &&
           getChildValueAsString(element, "gml:name", name) && readPoint(element, position);
}

bool NodeData::fromXml(const TiXmlElement* panorama)
{
    const TiXmlElement* data = child(panorama, "Data");
    const TiXmlElement* images = child(data, "Images");
    const TiXmlElement* view = child(data, "View");
    if (!readPoint(data, position) || !origin.fromXML(child(child(data, "EquirectangularProjection"), "Origin")) ||
        !readTiles(images, *this) || !span.fromXML(child(view, "Span")) || !direction.fromXML(child(view, "Direction")))
        return false;

    for (const TiXmlElement* zoom : children(images, "Zoom")) {
        if (!readZoom(zoom, *this))
            return false;
    }
    // The map is sorted, so this is the lowest level present; it replaces the vertical span read
    // from the XML.
    span.vertical = zoomSizes.empty() ? 0 : zoomSizes.begin()->second.camera.span.vertical;

    const TiXmlElement* annotation = child(panorama, "Annotation");
    thoroughfares = readList<Thoroughfare>(child(annotation, "Thoroughfares"), "Thoroughfare");
    houseMarkers = readList<HouseMarker>(child(annotation, "Markers"), "Marker");
    return true;
}

const ZoomSize& NodeData::pixelSizeForZoom(int zoom) const
{
    // Static, because a reference to it is returned. With levels 0, 1 and 3, asking for 7 gives
    // level 3, while asking for 2 gives this.
    static constexpr ZoomSize UNDESCRIBED;
    const auto found = zoomSizes.find(std::clamp(zoom, minZoom, maxZoom));
    return found != zoomSizes.end() ? found->second : UNDESCRIBED;
}

} // namespace StreetView
