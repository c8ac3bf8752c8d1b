/*
 * Works out from a route's segments what others ask of it: one joined list of points, the nearest
 * place on the route and the distance left, a summary line and the steps. The joined points, their
 * length and the steps are kept after first use, so the segments have to be complete before that.
 * One record format serves for storing, reading back and cloning, so the writing and the reading
 * methods must go through the fields in the same order.
 */
#include "common/ext/orvik/routing/model/Route.h"

#include "common/ext/orvik/routing/model/StoredRecords.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/math/GeomHelper.h"
#include "common/src/util/Formatter.h"
#include "pal/core/Text.h"

#include <utility>

namespace Orvik::Routing {

namespace {

// Fractions of a second are dropped: 61,900,000,000 nanoseconds count as 61 seconds.
std::string durationText(int64_t nanoseconds)
{
    const int64_t wholeSeconds = nanoseconds / NANOSECONDS_PER_SECOND;
    return Util::Formatter::timeToString(static_cast<double>(wholeSeconds));
}

} // namespace

const Route::Points& Route::points()
{
    if (!points_)
        collectAllPoints();
    return *points_;
}

void Route::collectAllPoints()
{
    // An earlier collection is thrown away here, so a second call starts afresh, and references or
    // pointers to the old points are no longer valid.
    auto& [degrees, plane, ranges] = points_.emplace();
    for (const auto& segment : segments_) {
        const size_t first = degrees.size();
        for (const auto& polyline : segment->getPolyLines()) {
            degrees.insert(degrees.end(), polyline->getPoints().begin(), polyline->getPoints().end());
            plane.insert(plane.end(), polyline->getPointsXY().begin(), polyline->getPointsXY().end());
        }
        // Segments of 3 and 4 points get the ranges (0, 3) and (3, 4). One without points still
        // gets a range, with a count of 0, so that ranges and segments share their indices.
        ranges.push_back({static_cast<unsigned>(first), static_cast<unsigned>(degrees.size() - first)});
    }
}

int Route::getLengthXY()
{
    // 0 stands for not measured yet, so a route of no length is measured at each call.
    if (lengthXY_ == 0)
        lengthXY_ = Util::GeomHelper::getPolylineLength(getAllXYPoints());
    return lengthXY_;
}

NearestSegment Route::getNearestSegment(const LatLon& point) const
{
    NearestSegment nearest;
    double least = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < segments_.size(); ++i) {
        const SegmentDistance distance = segments_[i]->getSquaredDistanceToPoint(point);
        if (distance.squaredMetres < least) {
            least = distance.squaredMetres;
            nearest = {segments_[i], static_cast<int>(i), distance.polylineIndex, distance.pointIndex};
        }
    }
    return nearest;
}

double Route::getRestDistanceFromPoint(const LatLon& point)
{
    const NearestSegment nearest = getNearestSegment(point);
    if (!nearest.segment)
        return 0;
    double metres = nearest.segment->getRestDistanceFromPoint(point, nearest.polylineIndex, nearest.pointIndex);
    // Later segments count in full, by their own cached lengths. With the nearest at index 1 of
    // four, those at 2 and 3 are added.
    for (auto later = segments_.begin() + nearest.segmentIndex + 1; later != segments_.end(); ++later)
        metres += (*later)->getCalculatedDistance();
    return metres;
}

std::string Route::getInfo() const
{
    // Without a duration, a public transport route has no summary at all, while a vehicle's only
    // loses that part.
    if (type_ == ROUTE_TYPE_PUBLIC_TRANSPORT) {
        if (duration_ <= 0)
            return {};
        return durationText(duration_) + Text::format(" %d пересадки %d м пешком", transfersCount_, walkLength_);
    }
    using enum Util::LocalizationID;
    std::string info =
        Util::Formatter::distanceToString(length_) + ' ' +
        Util::StringLocalizer::getStringByID(includesTrafficInfo_ ? ROUTE_WITH_TRAFFIC : ROUTE_WITHOUT_TRAFFIC);
    if (duration_ > 0)
        info += "   ≈ " + durationText(duration_);
    return info;
}

std::vector<RouteStep::SharedPtr>& Route::getStepList()
{
    if (!std::exchange(stepsBuilt_, true))
        createSteps();
    return steps_;
}

void Route::createSteps()
{
    const std::string info = getInfo();
    steps_ = {RouteStep::routeStepBeforeStart()};
    steps_.back()->setTipFromRoute(info);
    for (const auto& segment : segments_)
        steps_.push_back(RouteStep::routeStepOnSegment(segment));
    // Three segments make five steps. With none, only the step before the start is left, as the
    // finish is built from the last segment.
    if (!segments_.empty()) {
        steps_.push_back(RouteStep::routeStepAtFinish(segments_.back()));
        steps_.back()->setTipFromRoute(info);
    }
}

void Route::writeToStream(IO::OutputStream& out) const
{
    writeSummary(out);
    IO::writeRecords(out, segments_);
    if (type_ == ROUTE_TYPE_VEHICLE)
        writeVehicleFields(out);
}

void Route::writeSummary(IO::OutputStream& out) const
{
    out.writeInt(type_);
    out.writeInt(length_);
    out.writeLongLong(duration_);
    out.writeBool(includesTrafficInfo_);
    out.writeInt(transfersCount_);
    out.writeInt(walkLength_);
    out.writeString(getInfo());
}

void Route::writeVehicleFields(IO::OutputStream& out) const
{
    out.writeLongLong(jamsTime_);
    out.writeBool(blocked_);
    out.writeLongLong(restJamsTime_);
    out.writeLongLong(bestTime_);
    out.writeInt(bestLength_);
    out.writeBool(reroutingRecommended_);
    out.writeInt(static_cast<int32_t>(hash_));
}

void Route::readFromStream(IO::InputStream& in)
{
    type_ = static_cast<RouteType>(in.readInt());
    length_ = in.readInt();
    duration_ = in.readLongLong();
    includesTrafficInfo_ = in.readBool();
    transfersCount_ = in.readInt();
    walkLength_ = in.readInt();
    // Read only to get past it, since getInfo() makes the summary from the other fields. Without
    // this, the segments would be read from the wrong place.
    [[maybe_unused]] const std::string info = in.readString();
    segments_ = readStoredList(in, readShared<RouteSegment>);
    if (type_ == ROUTE_TYPE_VEHICLE) {
        jamsTime_ = in.readLongLong();
        blocked_ = in.readBool();
        restJamsTime_ = in.readLongLong();
        bestTime_ = in.readLongLong();
        bestLength_ = in.readInt();
        reroutingRecommended_ = in.readBool();
        hash_ = static_cast<uint32_t>(in.readInt());
    }
    createSteps();
    collectAllPoints();
}

Route::SharedPtr Route::clone() const
{
    // A round trip through the record, so a new field has to be both written and read to survive
    // cloning. On a public transport route the vehicle fields are left out.
    IO::ByteArrayOutputStream out;
    writeToStream(out);
    IO::ByteArrayInputStream in(out.bytes());
    return readShared<Route>(in);
}

} // namespace Orvik::Routing
