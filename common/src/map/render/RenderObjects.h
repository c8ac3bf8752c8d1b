#pragma once

#include "common/src/map/TileVisList.h"
#include "pal/vboost/vboost.h"

#include <vector>

class MyPosition;

namespace Overlay {

class SurfaceTile;

/// What the application draws over the map in one frame.
class NativeOverlayRenderList {
public:
    virtual ~NativeOverlayRenderList() = default;

    /// Called inside the frame, while the renderer draws in screen pixels.
    virtual void paint() = 0;
};

} // namespace Overlay

/// Everything that one frame of the map shows.
struct RenderObjects {
    explicit RenderObjects(const vboost::weak_ptr<Orvik::TileVisCache>& cache)
        : rasterLayer1(Orvik::TL_MAP, cache)
        , rasterLayer2(Orvik::TL_SATELLITE, cache)
        , rasterLayer3(Orvik::TL_PUBLIC_MAP, cache)
    {}

    Orvik::TileVisList rasterLayer1;
    Orvik::TileVisList rasterLayer2;
    Orvik::TileVisList rasterLayer3;
    std::vector<vboost::shared_ptr<Overlay::SurfaceTile>> surfaceTiles;

    /// Either may be null.
    vboost::shared_ptr<Overlay::NativeOverlayRenderList> nativeRenderList;
    const MyPosition* myPosition = nullptr;
};
