#pragma once

#include "common/src/map/overlay/SurfaceOverlay.h"
#include "common/src/map/overlay/SurfaceTile.h"
#include "common/src/tasking/Task.h"
#include "common/src/view/Redraw.h"

#include <functional>
#include <optional>
#include <vector>

namespace Overlay {

/// Draws one surface tile on the worker, then has it uploaded.
class SurfaceOverlayControllerDrawTask final : public Tasking::Task {
public:
    struct Order {
        SurfaceTile::TileID id;
        int sizePixels = 0;
        SurfaceTile::Stamps stamps;
        std::vector<vboost::weak_ptr<SurfaceOverlay>> overlays{}; ///< One for each stamp.
    };

    using Finished = std::function<void(const vboost::shared_ptr<SurfaceTile>&)>;

    /// `onFinished` gets the tile once it is on the GPU, and may drop the task.
    SurfaceOverlayControllerDrawTask(Order order, Render::ResourceManager& resourceManager, Finished onFinished);

    /// The state that the tile is drawn for.
    [[nodiscard]] const SurfaceTile::Stamps& getStamps() const { return order_.stamps; }

    /// At whatever stage; `onFinished` will not be called.
    void cancel();

    void runTask() override;
    void onTaskCompleted() override;

private:
    void onGraphicsCached();

    const Order order_;
    Render::ResourceManager& resourceManager_;
    Finished onFinished_;

    /// Those that the worker used, held so that an overlay whose owner let go meanwhile still dies on the main thread.
    std::vector<vboost::shared_ptr<SurfaceOverlay>> usedOverlays_;
    vboost::shared_ptr<SurfaceTile> tile_;

    /// Set while the upload waits for a frame.
    std::optional<Redraw::RedrawUse> redrawUse_;
};

} // namespace Overlay
