/*
 * Writes finished layers to a stream, from the outside in: the part that both kinds of layer
 * share, with its list of objects, then the fields of the one kind. Objects follow the same
 * pattern, base first. Nothing marks the fields, so the reader must take them in exactly this
 * order.
 */
#include "common/ext/widgets/WidgetLayer.h"

#include "common/src/io/Collections.h"

#include <array>
#include <span>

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
    // A point has exactly one position, so the reader can tell its length from the kind; only a
    // line needs a count.
    if (kind == Kind::LINE)
        out.writeInt(static_cast<int32_t>(points.size()));
    // A layer holds thousands of lines, so their positions go out a batch at a time rather than a number at a time.
    constexpr size_t POINTS_PER_WRITE = 64;
    std::array<float, 2 * POINTS_PER_WRITE> batch{};
    size_t filled = 0;
    for (const LLocationCoordinate2D& point : points) {
        // The narrowing to float costs precision: near 50 degrees, neighbouring values lie about
        // 0.000004 degrees apart.
        batch[filled++] = static_cast<float>(point.latitude);
        batch[filled++] = static_cast<float>(point.longitude);
        if (filled == batch.size()) {
            out.writeFloats(batch);
            filled = 0;
        }
    }
    // Writes what the last full batch left over. A line of 100 points sends 128 floats in the loop
    // and 72 here; one of 64 points leaves an empty span.
    out.writeFloats(std::span(batch).first(filled));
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
    // The cast keeps the bits, so a value above 2147483647 reads as negative in a signed int.
    for (const uint32_t value : {timing.nextUpdate, timing.transportExpireIn, timing.retryTimeout})
        out.writeInt(static_cast<int32_t>(value));
}

} // namespace Widget
