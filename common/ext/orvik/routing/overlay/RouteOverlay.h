#pragma once

#include "common/ext/orvik/routing/model/Route.h"
#include "common/src/map/overlay/SurfaceOverlay.h"

#include <atomic>
#include <functional>
#include <memory>

class Camera;
class Settings;

namespace Overlay {

/// Draws one route. For each zoom it keeps a tiling of the view's surroundings, which the worker makes anew when the
/// view leaves them. The main thread changes it while the worker draws it.
class RouteOverlay final : public SurfaceOverlay {
public:
    /// The camera, the settings and `isNight` are consulted in every update, and only then.
    RouteOverlay(const Camera& camera, const Settings& settings, std::function<bool()> isNight);
    ~RouteOverlay() override;

    /// An empty pointer draws nothing.
    void setRoute(const Orvik::Routing::Route::SharedPtr& route);

    void update(int ms) override;
    [[nodiscard]] int64_t getTileLastUpdate(unsigned x, unsigned y, unsigned zoom) const override;
    bool drawTile(unsigned x, unsigned y, unsigned zoom, const Vertex2f& topLeft, const Vertex2f& bottomRight,
                  Context& context) const override;

private:
    class RouteLevel;

    const Camera& camera_;
    const Settings& settings_;
    std::function<bool()> isNight_;
    std::atomic<bool> night_ = false;
    std::vector<std::unique_ptr<RouteLevel>> levels_; ///< By zoom.
};

} // namespace Overlay
