#pragma once

#include "common/ext/orvik/routing/model/RoutePolyline.h"
#include "common/ext/orvik/routing/model/RouteSegmentDescription.h"
#include "common/src/util/StringLocalizer.h"

#include <limits>

namespace Orvik::Routing {

constexpr int NO_INDEX = -1;

/// The piece of a segment that is nearest to a point.
struct SegmentDistance {
    double squaredMetres = std::numeric_limits<double>::infinity();
    int polylineIndex = NO_INDEX;
    int pointIndex = NO_INDEX; ///< Of the piece's first point.
};

/// One manoeuvre of a vehicle route with the way to the next, or one leg on public transport.
class RouteSegment {
public:
    using SharedPtr = vboost::shared_ptr<RouteSegment>;
    using Description = vboost::shared_ptr<RouteSegmentDescription>;

    static constexpr uint32_t FIRST_ACTION_CODE = 1;
    static constexpr uint32_t LAST_ACTION_CODE = 16;

    /// On public transport, the description of the leg in words.
    [[nodiscard]] const std::string& getStreet() const { return street_; }
    void setStreet(std::string street) { street_ = std::move(street); }

    [[nodiscard]] uint32_t getActionCode() const { return actionCode_; }
    void setActionCode(uint32_t code) { actionCode_ = code; }
    [[nodiscard]] bool isExit() const { return exit_; }
    void setExit(bool exit) { exit_ = exit; }
    [[nodiscard]] uint32_t getExitNumber() const { return exitNumber_; }
    void setExitNumber(uint32_t number) { exitNumber_ = number; }
    [[nodiscard]] bool isBlocked() const { return blocked_; }
    void setBlocked(bool blocked) { blocked_ = blocked; }
    [[nodiscard]] const std::vector<std::string>& getLabel() const { return labels_; }
    void addStringToLabel(std::string text) { labels_.push_back(std::move(text)); }
    [[nodiscard]] const std::vector<RoutePolyline::SharedPtr>& getPolyLines() const { return polylines_; }
    void addPolyLine(RoutePolyline::SharedPtr polyline) { polylines_.push_back(std::move(polyline)); }

    /// Never empty.
    [[nodiscard]] const Description& getSegmentDescription() const { return description_; }
    void setSegmentDescription(Description description) { description_ = std::move(description); }

    /// A code above 100 stands for the code 100 lower, taken at an exit.
    uint32_t actionCodeWithExitFlag(bool& exit) const;
    [[nodiscard]] Util::LocalizationID localizationIDFromActionCode() const;

    /// Without points, `min` is the largest point there is and `max` the smallest.
    void calculateBoundingBox(Vertex2i& min, Vertex2i& max) const;

    /// Null when the first, or the last, polyline has no point.
    [[nodiscard]] const PointWithZoom* getFirstPoint() const;
    [[nodiscard]] const PointWithZoom* getLastPoint() const;
    void getAllPoints(std::vector<PointWithZoom>& out) const;

    /// The earliest of equals. An empty polyline ends the search.
    [[nodiscard]] SegmentDistance getSquaredDistanceToPoint(const LatLon& point) const;

    /// Whole metres, as of the first call.
    double getCalculatedDistance();

    /// Metres from the foot of `point` to the end. The indices are those that getSquaredDistanceToPoint() gave.
    [[nodiscard]] double getRestDistanceFromPoint(const LatLon& point, int polylineIndex, int pointIndex) const;

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

    /// The end of a vehicle segment's record, stored or sent to Java.
    void writeVehicleFields(IO::OutputStream& out) const;

private:
    [[nodiscard]] bool isVehicleSegment() const { return description_->getSegmentType() == RouteSegmentType::NONE; }
    [[nodiscard]] double getDistanceFromPolyline(size_t first) const;

    std::string street_;
    uint32_t actionCode_ = FIRST_ACTION_CODE;
    std::vector<RoutePolyline::SharedPtr> polylines_;
    Description description_ = vboost::make_shared<RouteSegmentDescription>();
    bool exit_ = false;
    uint32_t exitNumber_ = 0;
    bool blocked_ = false;
    std::vector<std::string> labels_;
    std::optional<int> metres_;
};

} // namespace Orvik::Routing
