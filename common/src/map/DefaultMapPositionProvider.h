#pragma once

#include "common/src/math/Vertex.h"

#include <functional>

/// Where the map opens when no position was saved. Only the embedding application knows. Main thread only.
class DefaultMapPositionProvider {
public:
    struct PositionAndZoom {
        Vertex<2, int> position{0, 0};
        float zoom = 0;
    };
    using Source = std::function<PositionAndZoom()>;

    static void setSource(Source source);

    /// (0, 0) at zoom 0 while there is no source.
    [[nodiscard]] static PositionAndZoom getDefaultMapPositionAndZoom();
};
