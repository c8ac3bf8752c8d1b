#pragma once

#include "common/src/tiles/TileID.h"
#include "pal/vboost/vboost.h"

#include <vector>

class Tile;

namespace Orvik {

/// Decoded tiles in memory. An entry may be empty: it records that there is no such tile. Main thread only.
class TileCache {
public:
    virtual ~TileCache() = default;

    /// Does not count as a use of the entry.
    [[nodiscard]] virtual bool contains(const TileID& id) const = 0;

    /// The tile, if there is one; marks the entry as just used.
    virtual vboost::shared_ptr<Tile> get(const TileID& id) = 0;

    /// Makes a new entry, which may evict others.
    virtual void put(const TileID& id, vboost::shared_ptr<Tile> tile) = 0;

    /// Exchanges the tile of an entry, which keeps its age and locks.
    virtual void replace(const TileID& id, vboost::shared_ptr<Tile> tile) = 0;

    virtual void invalidate(const TileID& id) = 0;

    /// Adds or removes one lock. Locked entries are neither evicted nor purged.
    virtual void lock(const TileID& id, bool locked) = 0;

    /// Once a frame: advances the tiles' fades and makes every entry one frame older.
    virtual void update(int ms) = 0;

    /// Drops the unlocked entries; unless `all` is set, those used in this frame stay.
    virtual void purge(bool all) = 0;

    /// Appends the ids of all entries.
    virtual void getContent(std::vector<TileID>& ids) const = 0;
};

/// The cache that the map looks tiles up in: a `get` that misses is also the request for the tile.
class TileVisCache : public TileCache {
public:
    /// Ends a frame: starts its new requests and cancels those for tiles that it did not look up.
    virtual void swap() = 0;

    /// Queues tiles to be fetched into the disk cache.
    virtual void addToDownloadQueue(const std::vector<TileID>& ids) = 0;

    /// How many of those are still waiting or running.
    [[nodiscard]] virtual int getDownloadQueueLeft() const = 0;

    virtual void clearDownloadQueue() = 0;

    /// For a tile in view that is missing and cannot come soon, since it failed lately or there is no network: asks
    /// the disk alone for the nearest coarser tile, up to `levels` zooms less, that it is not known to lack, so that it
    /// can stand in. Nothing when such a tile is in memory or on its way.
    virtual void requestCoarserFromDisk(const TileID& missing, int levels) = 0;
};

} // namespace Orvik
