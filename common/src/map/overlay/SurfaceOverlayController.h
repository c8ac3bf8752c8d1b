#pragma once

#include "common/src/map/Camera.h"
#include "common/src/map/overlay/SurfaceOverlay.h"
#include "common/src/map/overlay/SurfaceTile.h"
#include "common/src/util/FifoCache.h"

#include <unordered_map>
#include <vector>

struct RenderObjects;

namespace Overlay {

class SurfaceOverlayControllerDrawTask;

/// Keeps the view's surface tiles up to date: a tile whose overlays' stamps have changed is drawn again on the worker,
/// nearest first, and shows its earlier picture until the new one is uploaded. Main thread only.
class SurfaceOverlayController {
public:
    static constexpr std::size_t CACHED_TILES = 128;

    /// The camera and the resource manager must be there for as long as the controller is updated.
    SurfaceOverlayController(const Camera& camera, Render::ResourceManager& resourceManager);
    SurfaceOverlayController(const SurfaceOverlayController&) = delete;
    SurfaceOverlayController& operator=(const SurfaceOverlayController&) = delete;
    ~SurfaceOverlayController();

    /// A smaller order is drawn first, and so is a newcomer among equals. An id that is taken is ignored.
    void addOverlay(vboost::shared_ptr<SurfaceOverlay> overlay, int id, int order);
    void removeOverlay(int id);

    void update(int ms);

    /// Hands over the finished tiles that the last update found in the view.
    void fillObjects(RenderObjects& objects);

    /// Passes the warning on to the overlays, and drops the older half of the tiles.
    void onMemoryWarning();

    /// Forgets the finished tiles, so that all are drawn again. Those being drawn go on.
    void clear() { cache_.clear(); }

    /// Starts the unfinished tiles over too, since the pixels of one may have gone to the lost context.
    void onContextLost();

private:
    using TileID = SurfaceTile::TileID;
    using DrawTask = SurfaceOverlayControllerDrawTask;

    struct OverlayInfo {
        int order;
        int id;
        vboost::shared_ptr<SurfaceOverlay> overlay;
    };

    void cancelAllTasks();
    void cancelTasksOutOfView(int zoom);
    void keepVisibleNearestFirst(int zoom);
    void refreshTile(const TileID& id);
    [[nodiscard]] bool isUpToDate(const TileID& id, const SurfaceTile::Stamps& current);
    [[nodiscard]] vboost::shared_ptr<SurfaceTile> cachedTile(const TileID& id);
    void scheduleDrawTask(const TileID& id, const SurfaceTile::Stamps& stamps);
    void onDrawTaskCompleted(const vboost::shared_ptr<SurfaceTile>& tile);

    const Camera& camera_;
    Render::ResourceManager& resourceManager_;
    std::vector<OverlayInfo> overlays_; ///< In drawing order.
    std::unordered_map<TileID, vboost::shared_ptr<DrawTask>, TileID::Hash> drawTasks_;

    /// An empty pointer records that no overlay has anything there any more.
    Util::FifoCache<TileID, vboost::shared_ptr<SurfaceTile>, TileID::Hash, std::equal_to<>, CACHED_TILES> cache_;
    std::vector<vboost::shared_ptr<SurfaceTile>> visibleTiles_;

    // Scratch of `update`, kept for its capacity.
    std::vector<Camera::VisTile> visTiles_;
    SurfaceTile::Stamps currentStamps_;
};

} // namespace Overlay
