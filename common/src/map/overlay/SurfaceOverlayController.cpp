/*
 * Decides in each update which tiles in view must be drawn, and starts or cancels worker tasks to
 * match. The overlays' current stamps are compared with those of the pending task or, without one,
 * of the cached tile; a difference leads to a new task. A finished task puts its tile into the
 * cache and asks for a frame, and the next update collects the tile for `fillObjects`.
 */
#include "common/src/map/overlay/SurfaceOverlayController.h"

#include "common/src/map/overlay/SurfaceOverlayControllerDrawTask.h"
#include "common/src/map/render/RenderObjects.h"
#include "common/src/math/Math.h"
#include "common/src/tasking/TaskManager.h"
#include "common/src/view/Redraw.h"

#include <algorithm>
#include <utility>

namespace Overlay {

namespace {

SurfaceTile::TileID idOf(const Camera::VisTile& tile, int zoom)
{
    return {static_cast<unsigned>(tile.x), static_cast<unsigned>(tile.y), static_cast<unsigned>(zoom)};
}

} // namespace

SurfaceOverlayController::SurfaceOverlayController(const Camera& camera, Render::ResourceManager& resourceManager)
    : camera_(camera)
    , resourceManager_(resourceManager)
{}

SurfaceOverlayController::~SurfaceOverlayController()
{
    // The tasks' callbacks hold `this`, so none may fire after the controller is gone.
    cancelAllTasks();
}

void SurfaceOverlayController::addOverlay(vboost::shared_ptr<SurfaceOverlay> overlay, int id, int order)
{
    if (std::any_of(overlays_.begin(), overlays_.end(), [id](const OverlayInfo& info) { return info.id == id; }))
        return;
    // Finds the first entry whose order is not smaller, which needs the list sorted; inserting
    // there keeps it so. With orders 1, 2, 2, 3 a new 2 goes in at index 1.
    const auto place = std::partition_point(overlays_.begin(), overlays_.end(),
                                            [order](const OverlayInfo& info) { return info.order < order; });
    overlays_.insert(place, {order, id, std::move(overlay)});
}

void SurfaceOverlayController::removeOverlay(int id)
{
    // No tile is touched here: the next update misses the overlay's stamp and deals with the tiles
    // that had it.
    std::erase_if(overlays_, [id](const OverlayInfo& info) { return info.id == id; });
}

void SurfaceOverlayController::update(int ms)
{
    for (const OverlayInfo& info : overlays_)
        info.overlay->update(ms);

    const int zoom = camera_.getRoundedZoom();
    camera_.calcVisibility(visTiles_, zoom);
    // Must come before `keepVisibleNearestFirst`, which drops the entries not marked visible;
    // until then they protect the tasks of their tiles.
    cancelTasksOutOfView(zoom);
    keepVisibleNearestFirst(zoom);

    visibleTiles_.clear();
    for (const Camera::VisTile& visTile : visTiles_) {
        const TileID id = idOf(visTile, zoom);
        refreshTile(id);
        if (auto tile = cachedTile(id))
            visibleTiles_.push_back(std::move(tile));
    }

    // Looked up again from the farthest, so that the nearest are evicted last.
    for (auto visTile = visTiles_.rbegin(); visTile != visTiles_.rend(); ++visTile)
        cache_.get(idOf(*visTile, zoom));
}

void SurfaceOverlayController::cancelAllTasks()
{
    for (const auto& [id, task] : std::exchange(drawTasks_, {}))
        task->cancel();
}

void SurfaceOverlayController::cancelTasksOutOfView(int zoom)
{
    std::erase_if(drawTasks_, [&](const auto& entry) {
        const bool nearView = std::any_of(visTiles_.begin(), visTiles_.end(),
                                          [&](const Camera::VisTile& tile) { return idOf(tile, zoom) == entry.first; });
        if (!nearView)
            entry.second->cancel();
        return !nearView;
    });
}

void SurfaceOverlayController::keepVisibleNearestFirst(int zoom)
{
    const auto distance = [&](const Camera::VisTile& tile) {
        return Math::squaredDistance(Positionable::getPosition(tile.x, tile.y, zoom), camera_.getViewCenter());
    };
    std::erase_if(visTiles_, [](const Camera::VisTile& tile) { return !tile.visible; });
    std::sort(visTiles_.begin(), visTiles_.end(),
              [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
}

void SurfaceOverlayController::refreshTile(const TileID& id)
{
    currentStamps_.clear();
    for (const OverlayInfo& info : overlays_) {
        const std::int64_t lastUpdate = info.overlay->getTileLastUpdate(id.x, id.y, id.zoom);
        if (lastUpdate != SurfaceOverlay::NOTHING_TO_DRAW)
            currentStamps_.push_back({info.id, lastUpdate});
    }
    if (isUpToDate(id, currentStamps_))
        return;
    // The square had content and now has none, so the empty pointer replaces the old picture
    // within this same update, without a task.
    if (currentStamps_.empty())
        cache_.put(id, nullptr);
    else
        scheduleDrawTask(id, currentStamps_);
}

bool SurfaceOverlayController::isUpToDate(const TileID& id, const SurfaceTile::Stamps& current)
{
    // A pending task speaks for the tile, so unchanged stamps do not start a second one. With
    // neither task nor tile, an empty list counts as up to date, and squares without content take
    // no room in the cache.
    if (const auto pending = drawTasks_.find(id); pending != drawTasks_.end())
        return pending->second->getStamps() == current;
    const auto tile = cachedTile(id);
    return tile ? tile->getStamps() == current : current.empty();
}

vboost::shared_ptr<SurfaceTile> SurfaceOverlayController::cachedTile(const TileID& id)
{
    return cache_.get(id).value_or(nullptr);
}

void SurfaceOverlayController::scheduleDrawTask(const TileID& id, const SurfaceTile::Stamps& stamps)
{
    DrawTask::Order order{.id = id, .sizePixels = static_cast<int>(camera_.getTileSizePixels()), .stamps = stamps};
    // Relies on `refreshTile` having gathered the stamps in the order of `overlays_`. With
    // overlays 7, 3, 9 and stamps for 7 and 9, overlay 3 fails to match the second stamp and is
    // passed over, then 9 matches it.
    for (const OverlayInfo& info : overlays_) {
        if (order.overlays.size() < stamps.size() && stamps[order.overlays.size()].overlayId == info.id)
            order.overlays.emplace_back(info.overlay);
    }

    auto& task = drawTasks_[id];
    // Otherwise the tile of the older task could arrive late and replace the newer one.
    if (task)
        task->cancel();
    task = vboost::make_shared<DrawTask>(std::move(order), resourceManager_,
                                         [this](const auto& tile) { onDrawTaskCompleted(tile); });
    Tasking::TaskManager::getInstance()->schedule(task, Tasking::PRIORITY_NORMAL);
}

void SurfaceOverlayController::onDrawTaskCompleted(const vboost::shared_ptr<SurfaceTile>& tile)
{
    // This can drop the last outside reference to the calling task, whose member `tile` refers to;
    // the task holds itself until the call returns.
    drawTasks_.erase(tile->getID());
    cache_.put(tile->getID(), tile);
    Redraw::RedrawManager::notifyRedraw();
}

void SurfaceOverlayController::fillObjects(RenderObjects& objects)
{
    objects.surfaceTiles = std::exchange(visibleTiles_, {});
}

void SurfaceOverlayController::onContextLost()
{
    cancelAllTasks();
    clear();
}

void SurfaceOverlayController::onMemoryWarning()
{
    for (const OverlayInfo& info : overlays_)
        info.overlay->onMemoryWarning();
    cache_.shrinkTo(cache_.size() / 2);
}

} // namespace Overlay
