#pragma once

#include "common/src/tiles/TileCache.h"
#include "common/src/tiles/TileManager.h"
#include "pal/core/Clock.h"
#include "pal/vboost/unordered.h"

#include <optional>

namespace Orvik::Cache {

/// Stands in front of another tile manager: answers from the memory cache, fails tiles that failed lately
/// without asking again, and stores what the other manager loads.
/// It listens to that manager for good, so the two are replaced together.
class CachedTileManager final : public TileManager {
public:
    CachedTileManager(vboost::shared_ptr<TileManager> manager, vboost::shared_ptr<TileCache> cache);

    void addToLoadingQueue(const RequestPtr& request) override;
    void cancelLoadingRequests(const Requests& requests) override;
    /// Only the requests that came through this manager.
    void cancelAllLoadingRequests() override;
    void flushLoadingQueue() override;
    void clearCache(ClearCallback done, int mode) override;
    void calcCacheSize(SizeCallback done) override;

    /// When a tile that failed lately may be asked for again, on `Pal::monotonicNow`; none for the others.
    [[nodiscard]] std::optional<Pal::Nanoseconds> quietUntil(const TileID& id) const;

    /// True for a while after a request for the disk's copy alone found none.
    [[nodiscard]] bool lacksOnDisk(const TileID& id) const;

private:
    using FailureTimes = vboost::unordered_map<TileID, Pal::Nanoseconds, TileIDHash>;

    bool failedLately(const TileID& id);
    static bool isQuiet(FailureTimes& times, const TileID& id);
    void answer(const RequestPtr& request, TileLoadingResult result);
    void onTilesLoaded(const Requests& results);
    void remember(const TileRequest& finished);

    vboost::shared_ptr<TileManager> manager_;
    vboost::shared_ptr<TileCache> cache_;
    FailureTimes failedUntil_;
    /// Kept apart, since a tile that the disk lacks may still come from the network.
    FailureTimes absentFromDiskUntil_;
    /// Forwarded and not finished: the latest request for each tile.
    vboost::unordered_map<TileID, RequestPtr, TileIDHash> pending_;
    /// Answered here, to be reported at the next flush.
    Requests answered_;
};

} // namespace Orvik::Cache
