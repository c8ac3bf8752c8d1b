#pragma once

#include "common/src/tiles/InternalTileRequest.h"
#include "common/src/tiles/TileManager.h"

namespace Orvik::Manager {

/// The tile manager's disk stage: reads for its loading queue, and everything else that is done to the disk cache.
class DiskTileSource : public AsyncDataSource<InternalTileRequest> {
public:
    /// Writes are collected into batches. Nothing is reported about them.
    virtual void addToWritingQueue(const vboost::shared_ptr<CombinedDiskTileWriteRequest>& write) = 0;
    virtual void flushWritingQueue() = 0;

    /// Each `done` is called once, even when the source has gone by then.
    virtual void erase(int mode, TileManager::ClearCallback done) = 0;
    virtual void calcCacheSize(TileManager::SizeCallback done) = 0;

    /// Opens the storage anew, as after a mount event, and moves all outstanding work to it.
    virtual void recreate() = 0;
};

} // namespace Orvik::Manager
