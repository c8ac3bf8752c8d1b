#pragma once

#include "common/src/tiles/SimpleTileManager.h"
#include "common/src/tiles/TileCache.h"

class Camera;
class Settings;

/// Puts the tiles whose top-left corners are nearest to the middle of the view first; equals keep their order.
class CameraDistanceComparer final : public Orvik::Manager::SimpleTileManager::Comparer {
public:
    /// Borrowed. Without one the order stays as it is.
    void setCamera(const Camera* camera) { camera_ = camera; }

    void sort(Orvik::Manager::InternalTileRequests& requests) override;

private:
    const Camera* camera_ = nullptr;
};

/// Owns the application's tile pipeline, which outlives the map views. Main thread only.
class GlobalDataStorage {
public:
    /// `settings` outlive the storage. There is no pipeline before the first full `recreate`.
    explicit GlobalDataStorage(const Settings& settings);

    /// What the current map view lends the pipeline; it takes both back, with null, before they go.
    void setCamera(const Camera* camera) { comparer_->setCamera(camera); }
    void setResourceManager(Render::ResourceManager* resourceManager);

    /// With `full`, builds a new, empty pipeline for the current scale and language, and whatever refers to the old
    /// cache must be rebuilt. Otherwise only opens the disk storage anew.
    void recreate(bool full);

    /// Before and after the lookups of each frame.
    void update(int ms);
    void notifyFrameEnd();

    /// Empty while there is no pipeline.
    [[nodiscard]] const vboost::shared_ptr<Orvik::Manager::SimpleTileManager>& getTileManager() const
    {
        return tileManager_;
    }
    [[nodiscard]] const vboost::shared_ptr<Orvik::TileVisCache>& getVisCache() const { return visCache_; }

private:
    const Settings& settings_;
    vboost::shared_ptr<CameraDistanceComparer> comparer_;
    Render::ResourceManager* resourceManager_ = nullptr;
    vboost::shared_ptr<Orvik::Manager::SimpleTileManager> tileManager_;
    vboost::shared_ptr<Orvik::TileVisCache> visCache_;
};
