/*
 * Measures and searches the polylines of one segment, finds the text for its action code, and
 * stores it. The search for the nearest piece yields a polyline index and a point index, which
 * getRestDistanceFromPoint() takes to measure what is left. Lengths are cached at first use by the
 * segment and by its polylines, so the points must be complete by then.
 */
#include "common/ext/orvik/routing/model/RouteSegment.h"

#include "common/ext/orvik/routing/model/StoredRecords.h"
#include "common/ext/orvik/routing/model/Utils.h"
#include "pal/core/Arithmetic.h"

namespace Orvik::Routing {

namespace {

constexpr uint32_t EXIT_CODE_OFFSET = 100;

/// The codes after it have no text, except for the very last.
constexpr uint32_t LAST_CONSECUTIVE_TEXT_CODE = 11;

} // namespace

// Code 103 gives 3 with the flag set. 100 itself is not above the offset and comes back unchanged,
// without the flag.
uint32_t RouteSegment::actionCodeWithExitFlag(bool& exit) const
{
    exit = actionCode_ > EXIT_CODE_OFFSET;
    return exit ? actionCode_ - EXIT_CODE_OFFSET : actionCode_;
}

Util::LocalizationID RouteSegment::localizationIDFromActionCode() const
{
    using enum Util::LocalizationID;
    bool exit = false;
    const uint32_t code = actionCodeWithExitFlag(exit);
    // Relies on the texts standing in the enumeration in the order of the codes, without gaps,
    // from FIRST_MANOEUVRE on. Codes 5 and 105 get the same text, as the exit flag is not used
    // here.
    if (code >= FIRST_ACTION_CODE && code <= LAST_CONSECUTIVE_TEXT_CODE)
        return static_cast<Util::LocalizationID>(static_cast<uint32_t>(FIRST_MANOEUVRE) + code - FIRST_ACTION_CODE);
    return code == LAST_ACTION_CODE ? LAST_MANOEUVRE : NO_MANOEUVRE;
}

void RouteSegment::calculateBoundingBox(Vertex2i& min, Vertex2i& max) const
{
    using Limits = std::numeric_limits<int>;
    // From these extremes, the first point replaces both corners. Without any points, min stays
    // above max, by which an empty box can be told.
    min = {Limits::max(), Limits::max()};
    max = {Limits::min(), Limits::min()};
    for (const auto& polyline : polylines_) {
        for (const Vertex2i& point : polyline->getPointsXY()) {
            min = {std::min(min.x, point.x), std::min(min.y, point.y)};
            max = {std::max(max.x, point.x), std::max(max.y, point.y)};
        }
    }
}

const PointWithZoom* RouteSegment::getFirstPoint() const
{
    if (polylines_.empty() || polylines_.front()->getPoints().empty())
        return nullptr;
    // Points into the polyline's own list, so it holds only until a point is added there.
    return &polylines_.front()->getPoints().front();
}

const PointWithZoom* RouteSegment::getLastPoint() const
{
    if (polylines_.empty() || polylines_.back()->getPoints().empty())
        return nullptr;
    return &polylines_.back()->getPoints().back();
}

void RouteSegment::getAllPoints(std::vector<PointWithZoom>& out) const
{
    out.clear();
    for (const auto& polyline : polylines_)
        out.insert(out.end(), polyline->getPoints().begin(), polyline->getPoints().end());
}

SegmentDistance RouteSegment::getSquaredDistanceToPoint(const LatLon& point) const
{
    SegmentDistance nearest;
    for (size_t line = 0; line < polylines_.size() && !polylines_[line]->getPoints().empty(); ++line) {
        const auto& points = polylines_[line]->getPoints();
        // `i` is the start of a piece, so a lone point counts for nothing. An index returned from
        // here has a point after it, which getRestDistanceFromPoint() relies on.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const double squaredMetres = Utils::squaredDistanseFromPointToSegment(point, points[i], points[i + 1]);
            if (squaredMetres < nearest.squaredMetres)
                nearest = {squaredMetres, static_cast<int>(line), static_cast<int>(i)};
        }
    }
    return nearest;
}

double RouteSegment::getCalculatedDistance()
{
    if (!metres_)
        metres_ = Pal::saturate(getDistanceFromPolyline(0));
    return *metres_;
}

double RouteSegment::getDistanceFromPolyline(size_t first) const
{
    double metres = 0;
    // Although this method is const, it fills the cache of a polyline not measured before, so it
    // is not for two threads at once.
    for (size_t i = first; i < polylines_.size(); ++i)
        metres += polylines_[i]->getCalculatedDistance();
    return metres;
}

double RouteSegment::getRestDistanceFromPoint(const LatLon& point, int polylineIndex, int pointIndex) const
{
    if (polylineIndex == NO_INDEX)
        return 0;
    const auto line = static_cast<size_t>(polylineIndex);
    // With polyline 1 of three and point 4, this takes polyline 2 whole; added below are the rest
    // of the piece from point 4 to 5 and the pieces from 5 on.
    double metres = getDistanceFromPolyline(line + 1);
    if (pointIndex != NO_INDEX) {
        const auto start = static_cast<size_t>(pointIndex);
        const auto& points = polylines_[line]->getPoints();
        metres += Utils::getDistanceFromPointProjectionToEndOfSegment(point, points[start], points[start + 1]) +
                  polylines_[line]->getDistanceFrom(start + 1);
    }
    return metres;
}

void RouteSegment::writeToStream(IO::OutputStream& out) const
{
    out.writeString(street_);
    out.writeInt(static_cast<int32_t>(actionCode_));
    description_->writeToStream(out);
    IO::writeRecords(out, polylines_);
    if (isVehicleSegment())
        writeVehicleFields(out);
}

void RouteSegment::writeVehicleFields(IO::OutputStream& out) const
{
    out.writeBool(exit_);
    out.writeInt(static_cast<int32_t>(exitNumber_));
    out.writeBool(blocked_);
    IO::writeStrings(out, labels_);
}

void RouteSegment::readFromStream(IO::InputStream& in)
{
    street_ = in.readString();
    actionCode_ = static_cast<uint32_t>(in.readInt());
    description_ = readShared<RouteSegmentDescription>(in);
    polylines_ = readStoredList(in, readShared<RoutePolyline>);
    // A record has the fields below only for a vehicle; reading them for another segment would eat
    // into whatever follows it.
    if (!isVehicleSegment())
        return;
    exit_ = in.readBool();
    exitNumber_ = static_cast<uint32_t>(in.readInt());
    blocked_ = in.readBool();
    labels_ = readStoredStrings(in);
}

} // namespace Orvik::Routing
