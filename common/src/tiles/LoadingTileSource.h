#pragma once

#include "common/src/tasking/Task.h"
#include "common/src/tiles/RequestState.h"
#include "pal/vboost/unordered.h"

namespace Render {
class ResourceManager;
}

namespace Orvik::Manager {

/// The tile manager's last stage: decodes a blob on the shared worker and, if the tile is a picture, waits for its
/// texture to be uploaded. A state is reported with the tile in its request, or else with the status `FAILED`.
class LoadingTileSource final : public AsyncDataSource<RequestState> {
public:
    ~LoadingTileSource() override;

    /// Without one, pictures are reported as soon as they are decoded, and uploaded when first drawn.
    void setResourceManager(Render::ResourceManager* resourceManager) { resourceManager_ = resourceManager; }

    /// Starts at once, in place of any work on the same tile.
    void addToLoadingQueue(const RequestPtr& state) override;
    void cancelLoadingRequests(const Requests& states) override;
    void cancelAllLoadingRequests() override;
    void flushLoadingQueue() override {}

private:
    /// Has either a task or a tile that waits for its upload.
    struct LoadingEntry {
        RequestPtr state;
        Tasking::Task::SharedPtr task;
        vboost::shared_ptr<Tile> tile;
    };

    void onDecoded(const TileID& id, vboost::shared_ptr<Tile> tile);
    void issueReady(const TileID& id);
    void cancel(const TileID& id);
    static void cancelTask(const LoadingEntry& entry);

    vboost::unordered_map<TileID, LoadingEntry, TileIDHash> entries_;
    Render::ResourceManager* resourceManager_ = nullptr;
};

} // namespace Orvik::Manager
