/*
 * Converts a parsed map document into the layer records that are sent to Java. Both entry points
 * take the document's collection and hand it to one shared builder, together with a function that
 * completes each object for their kind of layer. The builder converts the common part of an object
 * first, and an object that fails either step is left out without failing the layer.
 */
#include "common/ext/widgets/WidgetLayerParser.h"

#include "common/ext/orvik/vmapsml/VMapsML.h"

namespace Widget {
namespace {

using GeoObject = Orvik::VMapsMLGeoObjectBase;
using TransportMetaData = Orvik::VMapsMLPublicTransporLayerMetaData;

// Keeps a missing style null instead of wrapping it, since null is how the records say that there
// is none.
WidgetStyle::SharedPtr toWidgetStyle(const Orvik::VMapsMLStyle::SharedPtr& style)
{
    return style ? vboost::make_shared<WidgetStyle>(style) : nullptr;
}

LLocationCoordinate2D toCoordinate(const Orvik::VMapsMLPoint& point)
{
    return {.latitude = point.getLatitude(), .longitude = point.getLongitude()};
}

// Gives the part that points and lines share, or nothing for any other geometry. The type reported
// by the object is what makes the static casts below valid, so each cast must stay under its own
// check.
std::optional<WidgetGeoObjectBase> convertGeoObject(const GeoObject& source)
{
    WidgetGeoObjectBase object;
    if (source.getGeoObjectType() == Orvik::VMapsMLGeoObjectType::POINT) {
        object.points = {toCoordinate(static_cast<const Orvik::VMapsMLGeoPoint&>(source).getPoint())};
    } else if (source.getGeoObjectType() == Orvik::VMapsMLGeoObjectType::LINE_STRING) {
        const auto& vertices = static_cast<const Orvik::VMapsMLLineString&>(source).getPoints();
        object.kind = WidgetGeoObjectBase::Kind::LINE;
        object.points.reserve(vertices.size());
        for (const Orvik::VMapsMLPoint& vertex : vertices)
            object.points.push_back(toCoordinate(vertex));
    } else {
        return std::nullopt;
    }
    // Only the first of several names is kept; without one the name stays empty.
    if (!source.getNames().empty())
        object.name = source.getNames().front();
    object.description = source.getDescription();
    object.style = toWidgetStyle(source.getStyle());
    return object;
}

const Orvik::VMapsMLLayerMetaData& layerMetaDataOf(const GeoObject& object)
{
    // Stands in for absent metadata, so that callers read default values without a null check. It
    // is static because a reference to it is returned.
    static const Orvik::VMapsMLLayerMetaData NONE;
    const auto* metaData = object.firstMetaData<Orvik::VMapsMLLayerMetaData>();
    return metaData ? *metaData : NONE;
}

// Always gives an object, as metadata is optional here. The return type is optional only to fit
// the `create` parameter of `buildLayer`.
std::optional<WidgetGeoObject> createGeoObject(WidgetGeoObjectBase base, const GeoObject& source)
{
    const Orvik::VMapsMLLayerMetaData& metaData = layerMetaDataOf(source);
    return WidgetGeoObject{std::move(base), metaData.getUrl(), metaData.getAction(), metaData.getBalloon(),
                           metaData.getCameraMetaData()};
}

std::optional<WidgetPublicTransportObject> createVehicle(WidgetGeoObjectBase base, const GeoObject& source)
{
    const auto* metaData = source.firstMetaData<TransportMetaData>();
    // A line with vehicle metadata is dropped too: a vehicle has one position.
    if (!metaData || base.kind != WidgetGeoObjectBase::Kind::POINT)
        return std::nullopt;
    return WidgetPublicTransportObject{std::move(base), metaData->vehicle};
}

// `Object` is deduced from the function passed as `create`, so that argument alone selects the
// kind of layer.
template <class Object>
WidgetLayerBase<Object> buildLayer(const Orvik::VMapsMLGeoObjectCollection& collection, const WidgetInfo& info,
                                   std::optional<Object> (*create)(WidgetGeoObjectBase, const GeoObject&))
{
    WidgetLayerBase<Object> layer{info, toWidgetStyle(collection.getStyle()), {}};
    layer.geoObjects.reserve(collection.getGeoObjects().size());
    for (const GeoObject::SharedPtr& source : collection.getGeoObjects()) {
        std::optional<WidgetGeoObjectBase> base = convertGeoObject(*source);
        // `create` runs only when the geometry was usable. Of a point, a polygon and a line, an
        // ordinary layer keeps the first and the last, in that order.
        if (std::optional<Object> object = base ? create(std::move(*base), *source) : std::nullopt)
            layer.geoObjects.push_back(std::move(*object));
    }
    return layer;
}

} // namespace

std::optional<WidgetLayer> WidgetLayerParser::parseLayer(const Orvik::VMapsML& document, const WidgetInfo& info)
{
    const auto& collection = document.getGeoObjectCollection();
    if (!collection)
        return std::nullopt;
    const Orvik::VMapsMLLayerMetaData& metaData = layerMetaDataOf(*collection);
    return WidgetLayer{buildLayer(*collection, info, createGeoObject), metaData.getUrl(), metaData.getAction()};
}

std::optional<WidgetPublicTransportLayer> WidgetLayerParser::parsePublicTransportLayer(const Orvik::VMapsML& document,
                                                                                       const WidgetInfo& info)
{
    const auto& collection = document.getGeoObjectCollection();
    // Null covers both a document without a collection and a collection without metadata.
    const auto* metaData = collection ? collection->firstMetaData<TransportMetaData>() : nullptr;
    if (!metaData)
        return std::nullopt;
    // The same metadata type serves two levels: the collection's supplies the timing, each
    // object's supplies its vehicle.
    return WidgetPublicTransportLayer{buildLayer(*collection, info, createVehicle), metaData->timing};
}

} // namespace Widget
