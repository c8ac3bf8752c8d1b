/*
 * Builds the tile pipeline and replaces it as a whole: a full `recreate` makes a manager, then a
 * visibility cache on top of it, from the settings of that moment. The lent resource manager is
 * remembered here, so that managers built later get it too. The frame calls go to the cache and do
 * nothing until there is one.
 */
#include "common/src/map/GlobalDataStorage.h"

#include "common/src/map/Camera.h"
#include "common/src/math/Math.h"
#include "common/src/settings/Settings.h"
#include "common/src/tiles/TileVisCacheImpl.h"

void CameraDistanceComparer::sort(Orvik::Manager::InternalTileRequests& requests)
{
    if (!camera_)
        return;
    // The centre is read once, so every comparison of one sort measures from the same point.
    const auto distance = [centre = camera_->getViewCenter()](const Orvik::TileID& id) {
        return Math::squaredDistance(Positionable::getPosition(id.x, id.y, id.zoom), centre);
    };
    std::stable_sort(requests.begin(), requests.end(),
                     [&distance](const auto& a, const auto& b) { return distance(a->id) < distance(b->id); });
}

GlobalDataStorage::GlobalDataStorage(const Settings& settings)
    : settings_(settings)
    , comparer_(vboost::make_shared<CameraDistanceComparer>())
{}

void GlobalDataStorage::setResourceManager(Render::ResourceManager* resourceManager)
{
    resourceManager_ = resourceManager;
    if (tileManager_)
        tileManager_->setResourceManager(resourceManager);
}

void GlobalDataStorage::recreate(bool full)
{
    if (!full) {
        if (tileManager_)
            tileManager_->recreateDiskStorage();
        return;
    }
    const int scale = settings_.hd.get() ? Orvik::HD_TILE_SCALE : Orvik::NORMAL_TILE_SCALE;
    // The comparer is shared with each new manager, so a camera set earlier still orders its
    // requests.
    auto manager = vboost::make_shared<Orvik::Manager::SimpleTileManager>(scale, settings_.language.get(), comparer_);
    manager->setResourceManager(resourceManager_);
    visCache_ = vboost::make_shared<Orvik::Cache::TileVisCacheImpl>(manager);
    tileManager_ = std::move(manager);
}

void GlobalDataStorage::update(int ms)
{
    if (visCache_)
        visCache_->update(ms);
}

void GlobalDataStorage::notifyFrameEnd()
{
    if (visCache_)
        visCache_->swap();
}
