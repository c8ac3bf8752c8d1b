/*
 * Reads a gzipped XML document into feature bits, a voice-recognition setting and a list of stops.
 * `initFromStream` parses the whole document, takes the settings from the properties of the
 * collection and leaves the geo objects to `parseStations`, which keeps those that `readStation`
 * accepts. A document without a `features` element fails, whereas a missing setting or a lack of
 * stops just leaves the field empty.
 */
#include "common/src/tiles/MetaData.h"

#include "common/src/io/Gzip.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/math/CoordConversion.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <array>

namespace {

using Util::XmlUtils::child;
using Util::XmlUtils::children;
using Util::XmlUtils::getChildText;

/// The element that grants each feature, in the order of `MetaData::Feature`.
constexpr std::array FEATURE_ELEMENTS = {"routing",  "routing_public_transport", "routeguidance", "streetview", "vmap",
                                         "gps_buses"};

/// The text is the longitude and then the latitude.
void readPosition(std::string_view text, Transport::Station& station)
{
    // Each call takes one number off the front of the text, so the two need statements of their
    // own: as arguments of a single call their order would be unspecified. The text "37.5 55.7"
    // gives a `lon` of 37.5 and a `lat` of 55.7, which `toXY` takes in the opposite order. A
    // number that cannot be read counts as 0.
    const float lon = Text::takeFloat(text).value_or(0);
    const float lat = Text::takeFloat(text).value_or(0);
    CoordConversion::toXY(lat, lon, station.x, station.y);
}

/// Empty for a geo object that is not an urban stop.
vboost::shared_ptr<Transport::Station> readStation(const TiXmlElement* object)
{
    const TiXmlElement* position = child(child(object, "gml:Point"), "gml:pos");
    const TiXmlElement* property = child(object, "gml:metaDataProperty");
    const TiXmlElement* stop = child(property, "mt:StopMetaData");
    const std::string type = getChildText(child(property, "vmaps:AnyMetaData"), "type");
    // The name, the position and the stop's ID must be present as elements, and both types must
    // match; otherwise the object is skipped without failing the tile.
    if (!child(object, "gml:name") || !position || type != "station" || !child(stop, "mt:id") ||
        getChildText(stop, "mt:type") != "urban")
        return {};

    auto station = vboost::make_shared<Transport::Station>();
    station->type = type;
    station->id = getChildText(stop, "mt:id");
    station->name = getChildText(object, "gml:name");
    readPosition(Util::XmlUtils::getText(position), *station);
    for (const TiXmlElement* transport : children(stop, "mt:Transport")) {
        const std::string transportType = getChildText(transport, "mt:type");
        const std::string route = getChildText(transport, "mt:name");
        // Tested before the map is touched, since `operator[]` would create an entry even for an
        // empty type. Routes "5" and "7" of type "bus" end up together under "bus", in document
        // order.
        if (!transportType.empty() && !route.empty())
            station->transports[transportType].push_back(route);
    }
    return station;
}

} // namespace

bool MetaData::initFromStream(IO::InputStream* stream)
{
    if (!Tile::initFromStream(stream))
        return false;
    const std::optional<IO::Bytes> packed = stream->readAll();
    TiXmlDocument document;
    // `UNPACKED_CAP` bounds the unpacked size, which the packed size does not reveal.
    if (!packed || !Util::XmlUtils::load(*packed, /*gzipped=*/true, UNPACKED_CAP, document))
        return false;

    const TiXmlElement* collection = child(child(&document, "vmaps:vmaps"), "vmaps:GeoObjectCollection");
    const TiXmlElement* properties = child(child(collection, "gml:metaDataProperty"), "vmaps:AnyMetaData");
    const TiXmlElement* features = child(properties, "features");
    if (!features)
        return false;

    for (size_t bit = 0; bit < FEATURE_ELEMENTS.size(); ++bit) {
        // The position in the array is the bit number: with only `routing` (0) and `streetview`
        // (3) granted, `features_` becomes 1 + 8 = 9. An absent element leaves its bit unset.
        if (getChildText(features, FEATURE_ELEMENTS[bit]).starts_with('1'))
            features_ |= 1U << bit;
    }
    asr_ = getChildText(child(child(properties, "feature_settings"), "voice"), "asr");
    parseStations(collection);
    return true;
}

bool MetaData::isFeatureAvailable(Feature feature) const
{
    // The cast turns a negative number into a huge one, so a single comparison rejects both ends
    // of the range and also keeps the shift below the width of `features_`. With 9 stored, feature
    // 3 gives 9 >> 3 = 1 and is available, while feature 2 gives 2, whose lowest bit is 0.
    const auto bit = static_cast<size_t>(feature);
    return bit < FEATURE_ELEMENTS.size() && (features_ >> bit & 1U) != 0;
}

void MetaData::parseStations(const TiXmlElement* collection)
{
    stations_.clear();
    for (const TiXmlElement* object : children(child(collection, "gml:featureMembers"), "vmaps:GeoObject")) {
        if (auto station = readStation(object))
            stations_.push_back(std::move(station));
    }
}
