/*
 * Takes one tile through three stages: `runTask` draws the overlays into a bitmap,
 * `onTaskCompleted` starts the upload, and `onGraphicsCached` delivers the tile. `redrawUse_` is
 * set from the start of the upload to its end, which tells `cancel` whether to stop the upload or
 * to withdraw the task from the manager.
 */
#include "common/src/map/overlay/SurfaceOverlayControllerDrawTask.h"

#include "common/src/tasking/TaskManager.h"

#include <utility>

namespace Overlay {

SurfaceOverlayControllerDrawTask::SurfaceOverlayControllerDrawTask(Order order,
                                                                   Render::ResourceManager& resourceManager,
                                                                   Finished onFinished)
    : order_(std::move(order))
    , resourceManager_(resourceManager)
    , onFinished_(std::move(onFinished))
{}

void SurfaceOverlayControllerDrawTask::cancel()
{
    if (redrawUse_) {
        tile_->cancelResource();
        redrawUse_.reset();
    } else if (Tasking::TaskManager* manager = Tasking::TaskManager::existingInstance()) {
        manager->cancel(shared_from_this());
    }
}

void SurfaceOverlayControllerDrawTask::runTask()
{
    const SurfaceTile::TileID& id = order_.id;
    const Context::SharedPtr context = Context::create(order_.sizePixels, order_.sizePixels);
    if (!context) {
        // A blank tile that claims the stamps: trying again in every frame would not help.
        tile_ = vboost::make_shared<SurfaceTile>(id, order_.stamps, nullptr);
        return;
    }

    const auto size = static_cast<float>(order_.sizePixels);
    SurfaceTile::Stamps drawn;
    context->beginDraw();
    for (std::size_t i = 0; i < order_.overlays.size(); ++i) {
        // An overlay that is gone locks to null. Its stamp is left out, like that of one that drew
        // nothing, so the tile claims only what it shows.
        const auto& overlay = usedOverlays_.emplace_back(order_.overlays[i].lock());
        if (overlay && overlay->drawTile(id.x, id.y, id.zoom, {0, 0}, {size, size}, *context))
            drawn.push_back(order_.stamps[i]);
    }
    context->endDraw();
    tile_ = vboost::make_shared<SurfaceTile>(id, drawn, drawn.empty() ? nullptr : context);
}

void SurfaceOverlayControllerDrawTask::onTaskCompleted()
{
    redrawUse_.emplace();
    tile_->cacheResource(resourceManager_, [this] { onGraphicsCached(); });
    usedOverlays_.clear();
}

void SurfaceOverlayControllerDrawTask::onGraphicsCached()
{
    // The callback may drop the owner's reference; this one keeps `tile_` and `onFinished_` alive
    // until it returns.
    const SharedPtr self = shared_from_this();
    redrawUse_.reset();
    onFinished_(tile_);
}

} // namespace Overlay
