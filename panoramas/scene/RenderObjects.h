#pragma once

#include "common/src/math/Vertex.h"
#include "pal/vboost/vboost.h"

#include <vector>

namespace Render {
class Texture;
}

namespace StreetView {

class LoadingIndicatorView;
class StreetViewSphere;
class ThoroughfareView;

/// What one frame draws, each list in its order. Positions are top-left corners, from the centre of the screen.
struct RenderObjects {
    struct HouseMarkerRenderObject {
        size_t sizeIndex = 0;
        Vertex2f position;
        float width = 0;
    };

    /// One letter.
    struct LabelObject {
        Vertex2f position;
        vboost::shared_ptr<Render::Texture> texture;
    };

    std::vector<vboost::shared_ptr<const StreetViewSphere>> spheres;
    std::vector<vboost::shared_ptr<const ThoroughfareView>> thoroughfares;
    vboost::shared_ptr<const LoadingIndicatorView> loadingIndicator;
    std::vector<HouseMarkerRenderObject> houseMarkers;
    std::vector<LabelObject> labels;

    /// Keeps the lists' storage for the next frame.
    void clear()
    {
        spheres.clear();
        thoroughfares.clear();
        loadingIndicator.reset();
        houseMarkers.clear();
        labels.clear();
    }
};

} // namespace StreetView
