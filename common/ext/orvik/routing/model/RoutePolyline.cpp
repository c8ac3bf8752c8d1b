/*
 * Keeps a polyline's points in degrees and in the map plane, measures them in metres and stores
 * them; a record holds only degrees and zoom, and the plane is computed again on reading.
 */
#include "common/ext/orvik/routing/model/RoutePolyline.h"

#include "common/ext/orvik/routing/model/StoredRecords.h"
#include "common/ext/orvik/routing/model/Utils.h"
#include "common/src/math/CoordConversion.h"
#include "pal/core/Arithmetic.h"

namespace Orvik::Routing {

namespace {

// A latitude, a longitude and a zoom of four bytes each. It has to change along with what
// PointWithZoom writes.
constexpr size_t POINT_RECORD_BYTES = 12;

} // namespace

void PointWithZoom::writeToStream(IO::OutputStream& out) const
{
    out.writeFloat(lat);
    out.writeFloat(lon);
    out.writeInt(zoom);
}

void PointWithZoom::readFromStream(IO::InputStream& in)
{
    lat = in.readFloat();
    lon = in.readFloat();
    zoom = in.readInt();
}

void RoutePolyline::reserve(size_t count)
{
    points_.reserve(count);
    pointsXY_.reserve(count);
}

void RoutePolyline::addPoint(const PointWithZoom& point)
{
    // Both lists grow together here, as one index has to serve for both.
    points_.push_back(point);
    pointsXY_.push_back(CoordConversion::toXY(point));
}

double RoutePolyline::getCalculatedDistance()
{
    if (!metres_)
        metres_ = Pal::saturate(getDistanceFrom(0));
    return *metres_;
}

double RoutePolyline::getDistanceFrom(size_t first) const
{
    double metres = 0;
    // A `first` at or past the last point gives 0, as does an empty polyline.
    for (size_t i = first + 1; i < points_.size(); ++i)
        metres += double{Utils::metresBetween(points_[i - 1], points_[i])};
    return metres;
}

void RoutePolyline::writeToStream(IO::OutputStream& out) const
{
    IO::writeRecords(out, points_);
}

void RoutePolyline::readFromStream(IO::InputStream& in)
{
    const size_t count = readStoredCount(in, POINT_RECORD_BYTES);
    reserve(count);
    for (size_t i = 0; i < count; ++i)
        addPoint(IO::readRecord<PointWithZoom>(in));
}

} // namespace Orvik::Routing
