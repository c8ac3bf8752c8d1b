#pragma once

#include "common/ext/orvik/routing/model/RouteStep.h"

namespace Orvik::Routing {

/// The numbers are stored and cross JNI.
enum RouteType : int32_t { ROUTE_TYPE_VEHICLE = 0, ROUTE_TYPE_PUBLIC_TRANSPORT = 1 };

constexpr int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;

/// Where a segment's points lie among those of the whole route.
struct SegmentRange {
    unsigned first = 0;
    unsigned count = 0;

    bool operator==(const SegmentRange&) const = default;
};

/// Empty when the route has no two points to lie between.
struct NearestSegment {
    RouteSegment::SharedPtr segment;
    int segmentIndex = NO_INDEX;
    int polylineIndex = NO_INDEX;
    int pointIndex = NO_INDEX;
};

/// One way from the start to the destination. Lengths are metres, and times nanoseconds.
///
/// A reader fills it once; after that only the caches change, on first use and without a lock. So the operations that
/// are not const belong to the main thread, and a worker is handed what they returned.
class Route {
public:
    using SharedPtr = vboost::shared_ptr<Route>;
    using Segments = std::vector<RouteSegment::SharedPtr>;

    [[nodiscard]] Segments& getSegmentList() { return segments_; }
    [[nodiscard]] const Segments& getSegmentList() const { return segments_; }
    [[nodiscard]] RouteType getRouteType() const { return type_; }
    void setRouteType(RouteType type) { type_ = type; }
    [[nodiscard]] int64_t getDuration() const { return duration_; }
    void setDuration(int64_t time) { duration_ = time; }

    // Of public transport.
    [[nodiscard]] int getTransfersCount() const { return transfersCount_; }
    void setTransfersCount(int count) { transfersCount_ = count; }
    [[nodiscard]] int getWalkLength() const { return walkLength_; }
    void setWalkLength(int length) { walkLength_ = length; }

    // Of a vehicle.
    [[nodiscard]] int getLength() const { return length_; }
    void setLength(int length) { length_ = length; }
    [[nodiscard]] bool isIncludesTrafficInfo() const { return includesTrafficInfo_; }
    void setIncludesTrafficInfo(bool included) { includesTrafficInfo_ = included; }
    [[nodiscard]] int64_t getJamsTime() const { return jamsTime_; }
    void setJamsTime(int64_t time) { jamsTime_ = time; }
    [[nodiscard]] bool isBlocked() const { return blocked_; }
    void setBlocked(bool blocked) { blocked_ = blocked; }

    // The records have room for these, but no reply gives them.
    [[nodiscard]] int64_t getRestJamsTime() const { return restJamsTime_; }
    void setRestJamsTime(int64_t time) { restJamsTime_ = time; }
    [[nodiscard]] int64_t getBestTime() const { return bestTime_; }
    void setBestTime(int64_t time) { bestTime_ = time; }
    [[nodiscard]] int getBestLength() const { return bestLength_; }
    void setBestLength(int length) { bestLength_ = length; }
    [[nodiscard]] bool isReroutingRecommended() const { return reroutingRecommended_; }
    void setReroutingRecommended(bool recommended) { reroutingRecommended_ = recommended; }
    [[nodiscard]] uint32_t getHash() const { return hash_; }
    void setHash(uint32_t hash) { hash_ = hash; }

    /// The points of all polylines in turn, so a joint comes twice. The segments must be complete by the first call.
    const std::vector<LatLon>& getAllLLPoints() { return points().degrees; }
    const std::vector<Vertex2i>& getAllXYPoints() { return points().plane; }
    const std::vector<SegmentRange>& getAllSegmentsRanges() { return points().ranges; }
    void collectAllPoints();

    /// The same as arrays. Nothing may be read where the count is 0.
    const LatLon* getAllLLPointsCount(unsigned* count) { return counted(getAllLLPoints(), count); }
    const Vertex2i* getAllXYPointsCount(unsigned* count) { return counted(getAllXYPoints(), count); }
    const SegmentRange* getAllSegmentsRangesCount(unsigned* count) { return counted(getAllSegmentsRanges(), count); }

    /// In units of the map plane.
    int getLengthXY();

    /// The earliest of equals.
    [[nodiscard]] NearestSegment getNearestSegment(const LatLon& point) const;

    /// From the foot of `point` to the end; 0 when there is no nearest segment.
    double getRestDistanceFromPoint(const LatLon& point);

    /// A summary in one line.
    [[nodiscard]] std::string getInfo() const;

    /// A step before the start, one on each segment and, unless there is none, one at the finish. The first call
    /// builds them afresh, also on a route read from a stream, so that they follow a route changed since.
    std::vector<RouteStep::SharedPtr>& getStepList();
    void createSteps();

    void writeToStream(IO::OutputStream& out) const;

    /// Damage shows in `in.hasFailed()`.
    void readFromStream(IO::InputStream& in);

    /// What precedes the segments in a route's record, stored or sent to Java, and what follows those of a vehicle.
    void writeSummary(IO::OutputStream& out) const;
    void writeVehicleFields(IO::OutputStream& out) const;

    /// Shares nothing with this one.
    [[nodiscard]] SharedPtr clone() const;

private:
    struct Points {
        std::vector<LatLon> degrees;
        std::vector<Vertex2i> plane;
        std::vector<SegmentRange> ranges;
    };

    template <class Item>
    static const Item* counted(const std::vector<Item>& items, unsigned* count)
    {
        *count = static_cast<unsigned>(items.size());
        return items.data();
    }

    const Points& points();

    RouteType type_ = ROUTE_TYPE_VEHICLE;
    int length_ = 0;
    int64_t duration_ = 0;
    bool includesTrafficInfo_ = false;
    int transfersCount_ = 0;
    int walkLength_ = 0;
    Segments segments_;
    int64_t jamsTime_ = 0;
    bool blocked_ = false;
    int64_t restJamsTime_ = 0;
    int64_t bestTime_ = 0;
    int bestLength_ = 0;
    bool reroutingRecommended_ = false;
    uint32_t hash_ = 0;

    std::vector<RouteStep::SharedPtr> steps_;
    bool stepsBuilt_ = false;
    std::optional<Points> points_;
    int lengthXY_ = 0;
};

using Routes = std::vector<Route::SharedPtr>;

} // namespace Orvik::Routing
