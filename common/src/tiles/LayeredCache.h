#pragma once

#include "common/src/tiles/TileCacheImpl.h"

namespace Orvik::Cache {

/// The memory cache. Pictures, small data tiles and entries without a tile each have a table of their
/// own, so that the many cheap entries never push out the few expensive ones.
class LayeredCache final : public TileCache {
public:
    /// The limits are those of the pictures; the other tables allow multiples of `count`.
    LayeredCache(int bytes, int count);

    [[nodiscard]] bool contains(const TileID& id) const override;
    vboost::shared_ptr<Tile> get(const TileID& id) override;
    void put(const TileID& id, vboost::shared_ptr<Tile> tile) override;
    void replace(const TileID& id, vboost::shared_ptr<Tile> tile) override;
    void invalidate(const TileID& id) override;
    void lock(const TileID& id, bool locked) override;
    void update(int ms) override;
    /// What is known to have no tile stays known.
    void purge(bool all) override;
    void getContent(std::vector<TileID>& ids) const override;

private:
    TileCacheImpl& tableOfLayer(const TileID& id);
    TileCacheImpl& tableOfEntry(const TileID& id);

    TileCacheImpl dataTiles_;
    TileCacheImpl pictures_;
    TileCacheImpl fallback_;
};

} // namespace Orvik::Cache
