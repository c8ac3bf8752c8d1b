#pragma once

#include "common/ext/orvik/vmapsml/MetaData/VMapsMLLayerMetaData.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPublicTransporLayerMetaData.h"
#include "common/ext/widgets/WidgetInfo.h"

/// A layer as Java gets it. Writing one makes a new handle for every style in it, which Java must close.
namespace Widget {

/// Degrees.
struct LLocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
};

struct WidgetGeoObjectBase {
    enum class Kind : int32_t { POINT, LINE };

    Kind kind = Kind::POINT;
    std::string name;
    std::string description;
    /// Exactly one for a point.
    std::vector<LLocationCoordinate2D> points;
    /// Null when the object has none of its own: it does not inherit the layer's.
    WidgetStyle::SharedPtr style;

    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetGeoObject : WidgetGeoObjectBase {
    std::string url;
    std::string action;
    WidgetBalloon::SharedPtr balloon;
    WidgetCameraMetaData::SharedPtr cameraMetaData;

    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetPublicTransportObject : WidgetGeoObjectBase {
    Orvik::VMapsMLPublicTransporLayerMetaData::Vehicle vehicle;

    void writeToStream(IO::OutputStream& out) const;
};

template <class Object>
struct WidgetLayerBase {
    WidgetInfo info;
    WidgetStyle::SharedPtr style;
    std::vector<Object> geoObjects;
};

struct WidgetLayer : WidgetLayerBase<WidgetGeoObject> {
    std::string url;
    std::string action;

    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetPublicTransportLayer : WidgetLayerBase<WidgetPublicTransportObject> {
    Orvik::VMapsMLPublicTransporLayerMetaData::Timing timing;

    void writeToStream(IO::OutputStream& out) const;
};

} // namespace Widget
