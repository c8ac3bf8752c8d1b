#pragma once

#include "common/src/map/Camera.h"
#include "common/src/tiles/MetaData.h"

namespace Maps {
class CameraController;
}

namespace Orvik::Routing {

/// What routing needs of the map that it is shown on. Main thread only.
class GuidedMap {
public:
    virtual ~GuidedMap() = default;

    [[nodiscard]] virtual const vboost::shared_ptr<Camera>& getCamera() const = 0;
    [[nodiscard]] virtual Maps::CameraController& getCameraController() const = 0;
    [[nodiscard]] virtual bool isNight() const = 0;

    /// What the metadata under a world point says; true where none is loaded.
    [[nodiscard]] virtual bool isFeatureAvailable(MetaData::Feature feature, const Vertex2i& point) const = 0;
};

inline bool isRouteGuidanceEnabled(const GuidedMap& map, const Vertex2i& point)
{
    return map.isFeatureAvailable(MetaData::FEATURE_ROUTE_GUIDANCE, point);
}

} // namespace Orvik::Routing
