#pragma once

#include "common/ext/orvik/routing/model/Route.h"
#include "common/src/map/overlay/SurfaceOverlay.h"
#include "common/src/math/GeomHelper.h"

namespace Orvik::Routing {

/// The part of a route that touches a rectangle of the world, sorted into the tiles of one zoom.
/// Made on the worker and never changed, so any thread may read it.
class RouteData {
public:
    RouteData(vboost::shared_ptr<const Route> route, const Util::BoundingRect& area, int zoom, bool thinRoute);

    /// Also those beyond the rectangle that are crossed by an edge that touches it.
    [[nodiscard]] std::vector<Vertex2i> getAllTilesWithRoute() const;

    /// Maps the tile's square onto the given pixels. False for a tile that the route does not reach.
    bool drawTile(const Vertex2i& tile, const Vertex2f& topLeft, const Vertex2f& bottomRight, Overlay::Context& context,
                  bool nightMode) const;

private:
    /// Consecutive edges of one polyline.
    struct SegmentData {
        const RouteSegment* segment;
        const RoutePolyline* polyline;
        size_t firstPoint;
        size_t lastPoint;
    };
    using TileData = std::vector<SegmentData>;

    /// Continues the last run if the edge follows on from it.
    static void addEdge(std::vector<SegmentData>& runs, const SegmentData& edge);

    [[nodiscard]] std::vector<SegmentData> obtainSegmentsInBoundingRect(const Util::BoundingRect& area) const;
    void splitIntoTiles(const std::vector<SegmentData>& runs);
    void findTilesUnderLine(const Vertex2i& from, const Vertex2i& to, std::vector<Vertex2i>& tiles) const;

    vboost::shared_ptr<const Route> route_;
    int zoom_;
    float widthPixels_;
    vboost::unordered_map<Vertex2i, TileData, Overlay::TileIndexHash> tiles_;
};

} // namespace Orvik::Routing
