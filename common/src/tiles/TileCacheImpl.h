#pragma once

#include "common/src/tiles/TileCache.h"
#include "pal/vboost/unordered.h"

namespace Orvik::Cache {

/// One table of tiles with a limit on their bytes and on their number. It never refuses a tile: while
/// every entry is locked or in use in this frame, the table stays over its limits.
class TileCacheImpl final : public TileCache {
public:
    static constexpr int NO_LIMIT = -1;

    /// A limit of 0 or less is no limit.
    TileCacheImpl(int maxBytes, int maxCount);

    [[nodiscard]] bool contains(const TileID& id) const override;
    vboost::shared_ptr<Tile> get(const TileID& id) override;
    void put(const TileID& id, vboost::shared_ptr<Tile> tile) override;
    void replace(const TileID& id, vboost::shared_ptr<Tile> tile) override;
    void invalidate(const TileID& id) override;
    void lock(const TileID& id, bool locked) override;
    void update(int ms) override;
    void purge(bool all) override;
    void getContent(std::vector<TileID>& ids) const override;

private:
    struct TileState {
        vboost::shared_ptr<Tile> tile;
        int lockCount = 0;
        /// Frames since the entry was stored or read.
        int64_t age = 0;
        uint32_t size = 0;
    };
    using Entries = vboost::unordered_map<TileID, TileState, TileIDHash>;

    /// True when `b` is the better one to evict: less locked or, failing that, older.
    static bool compare(const Entries::value_type& a, const Entries::value_type& b);

    void store(TileState& state, vboost::shared_ptr<Tile> tile);
    Entries::iterator erase(Entries::iterator entry);
    [[nodiscard]] bool isOverLimit() const;
    void evictToLimits();

    Entries entries_;
    int maxBytes_;
    int maxCount_;
    int64_t totalBytes_ = 0;
};

} // namespace Orvik::Cache
