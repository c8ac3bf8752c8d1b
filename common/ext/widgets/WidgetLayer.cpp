#include "common/ext/widgets/WidgetLayer.h"

#include "common/src/io/Collections.h"

namespace Widget {
namespace {

template <class Object>
void writeLayerBase(IO::OutputStream& out, const WidgetLayerBase<Object>& layer)
{
    layer.info.writeToStream(out);
    WidgetStyle::writeHandle(out, layer.style);
    IO::writeRecords(out, layer.geoObjects);
}

} // namespace

void WidgetGeoObjectBase::writeToStream(IO::OutputStream& out) const
{
    WidgetStyle::writeHandle(out, style);
    out.writeInt(static_cast<int32_t>(kind));
    out.writeString(name);
    out.writeString(description);
    if (kind == Kind::LINE)
        out.writeInt(static_cast<int32_t>(points.size()));
    for (const LLocationCoordinate2D& point : points) {
        out.writeFloat(static_cast<float>(point.latitude));
        out.writeFloat(static_cast<float>(point.longitude));
    }
}

void WidgetGeoObject::writeToStream(IO::OutputStream& out) const
{
    const auto writePart = [&](const auto& part) { part.writeToStream(out); };
    WidgetGeoObjectBase::writeToStream(out);
    out.writeString(url);
    out.writeString(action);
    IO::writeOptional(out, balloon, writePart);
    IO::writeOptional(out, cameraMetaData, writePart);
}

void WidgetPublicTransportObject::writeToStream(IO::OutputStream& out) const
{
    WidgetGeoObjectBase::writeToStream(out);
    out.writeInt(static_cast<int32_t>(vehicle.vehicleType));
    out.writeInt(static_cast<int32_t>(vehicle.direction));
    out.writeInt(static_cast<int32_t>(vehicle.speed));
    out.writeString(vehicle.route);
    out.writeString(vehicle.routeName);
}

void WidgetLayer::writeToStream(IO::OutputStream& out) const
{
    writeLayerBase(out, *this);
    out.writeString(url);
    out.writeString(action);
}

void WidgetPublicTransportLayer::writeToStream(IO::OutputStream& out) const
{
    writeLayerBase(out, *this);
    for (const uint32_t value : {timing.nextUpdate, timing.transportExpireIn, timing.retryTimeout})
        out.writeInt(static_cast<int32_t>(value));
}

} // namespace Widget
