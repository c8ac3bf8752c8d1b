#pragma once

#include "common/src/tiles/TileCache.h"
#include "common/src/tiles/TileManager.h"
#include "pal/core/Clock.h"
#include "pal/vboost/unordered.h"

#include <deque>
#include <memory>

namespace Redraw {
class RedrawDelayed;
}

namespace Orvik::Cache {

class CachedTileManager;
class LayeredCache;

/// Answers lookups from memory and turns each miss into a request, which lasts for as long as the tile
/// is looked up in every frame. A tile that failed lately is answered as failed until its quiet period ends; while
/// one is wanted, a redraw is booked for that end, so that a map at rest asks for it again. It listens to the tile
/// manager for good, so the two are replaced together.
class TileVisCacheImpl final : public TileVisCache {
public:
    explicit TileVisCacheImpl(const vboost::shared_ptr<TileManager>& manager);
    TileVisCacheImpl(const TileVisCacheImpl&) = delete;
    TileVisCacheImpl& operator=(const TileVisCacheImpl&) = delete;
    ~TileVisCacheImpl() override;

    [[nodiscard]] bool contains(const TileID& id) const override;
    vboost::shared_ptr<Tile> get(const TileID& id) override;
    void put(const TileID& id, vboost::shared_ptr<Tile> tile) override;
    void replace(const TileID& id, vboost::shared_ptr<Tile> tile) override;
    void invalidate(const TileID& id) override;
    void lock(const TileID& id, bool locked) override;
    void update(int ms) override;
    /// Cancels every request and drops every unlocked tile, whatever `all` says. Preloads start again.
    void purge(bool all) override;
    void getContent(std::vector<TileID>& ids) const override;

    void swap() override;
    void addToDownloadQueue(const std::vector<TileID>& ids) override;
    [[nodiscard]] int getDownloadQueueLeft() const override;
    void clearDownloadQueue() override;
    void requestCoarserFromDisk(const TileID& missing, int levels) override;

private:
    using TileSet = vboost::unordered_set<TileID, TileIDHash>;
    using RequestMap = vboost::unordered_map<TileID, TileManager::RequestPtr, TileIDHash>;

    void markWanted(const TileID& id);
    void insert(const TileID& id);
    void checkPreloadQueue();
    void onTilesLoaded(const TileManager::Requests& requests);
    /// Books the retry for the earliest quiet period among the tiles wanted in the frame that ended.
    void bookRetry();
    /// Brings the booked retry forward to the end of this tile's quiet period, if that is sooner.
    void bookRetry(const TileID& id);
    void bookRetryAt(Pal::Nanoseconds time);

    TileSet missedNow_;
    /// Wanted in the previous frame and, so far, not in this one.
    TileSet missedBefore_;
    RequestMap visibleRequests_;
    std::deque<TileID> downloadQueue_;
    RequestMap preloadRequests_;
    /// For coarser tiles that stand in; they are not cancelled, since the disk soon answers them.
    RequestMap diskRequests_;
    vboost::shared_ptr<LayeredCache> cache_;
    vboost::shared_ptr<CachedTileManager> manager_;
    /// The frame in which the earliest quiet period among the tiles wanted lately ends, and that end.
    std::unique_ptr<Redraw::RedrawDelayed> retry_;
    Pal::Nanoseconds retryAt_{};
};

} // namespace Orvik::Cache
