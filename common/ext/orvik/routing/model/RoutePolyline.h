#pragma once

#include "common/src/math/LatLon.h"
#include "common/src/math/Vertex.h"
#include "pal/vboost/vboost.h"

#include <optional>
#include <vector>

namespace IO {
class InputStream;
class OutputStream;
} // namespace IO

namespace Orvik::Routing {

struct PointWithZoom : LatLon {
    PointWithZoom() = default;
    PointWithZoom(const LatLon& position, int32_t visibleFrom) : LatLon(position), zoom(visibleFrom) {}

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

    bool operator==(const PointWithZoom&) const = default;

    /// From which the router would show the point; 0 on public transport.
    int32_t zoom = 0;
};

/// A stretch of a route, in degrees and, point for point, in the map plane.
class RoutePolyline {
public:
    using SharedPtr = vboost::shared_ptr<RoutePolyline>;

    [[nodiscard]] const std::vector<PointWithZoom>& getPoints() const { return points_; }
    [[nodiscard]] const std::vector<Vertex2i>& getPointsXY() const { return pointsXY_; }

    void reserve(size_t count);
    void addPoint(const PointWithZoom& point);

    /// Whole metres, as of the first call.
    double getCalculatedDistance();

    /// Metres from the point of index `first` to the end.
    [[nodiscard]] double getDistanceFrom(size_t first) const;

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

private:
    std::vector<PointWithZoom> points_;
    std::vector<Vertex2i> pointsXY_;
    std::optional<int> metres_;
};

} // namespace Orvik::Routing
