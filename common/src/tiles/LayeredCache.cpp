/*
 * Spreads the cache's entries over three tables: a tile goes to the table of its layer, and a null
 * tile to the fallback table. Calls that change an existing entry first find out which table holds
 * it. Updating and listing visit all three tables, while purging leaves the fallback table alone.
 */
#include "common/src/tiles/LayeredCache.h"

#include <utility>

namespace Orvik::Cache {

namespace {

constexpr int DATA_TILES_PER_PICTURE = 10;
constexpr int EMPTY_ENTRIES_PER_PICTURE = 100;

bool isDataTile(const TileID& id)
{
    return id.layer == TL_METADATA || id.layer == TL_VECTOR_INDEX;
}

} // namespace

// With a `count` of 20, for example, there is room for 200 data tiles, 20 pictures and 2000 empty
// entries; only the pictures are limited in bytes as well.
LayeredCache::LayeredCache(int bytes, int count)
    : dataTiles_(TileCacheImpl::NO_LIMIT, count * DATA_TILES_PER_PICTURE)
    , pictures_(bytes, count)
    , fallback_(TileCacheImpl::NO_LIMIT, count * EMPTY_ENTRIES_PER_PICTURE)
{}

bool LayeredCache::contains(const TileID& id) const
{
    // An ID known to have no tile is contained too, which tells it apart from an unknown one,
    // since `get` has no tile for either.
    return (isDataTile(id) ? dataTiles_ : pictures_).contains(id) || fallback_.contains(id);
}

vboost::shared_ptr<Tile> LayeredCache::get(const TileID& id)
{
    // Asked first, so a tile stored after an empty entry for the same ID hides that entry, which
    // `put` leaves in place.
    if (auto tile = tableOfLayer(id).get(id))
        return tile;
    return fallback_.get(id);
}

void LayeredCache::put(const TileID& id, vboost::shared_ptr<Tile> tile)
{
    TileCacheImpl& table = tile ? tableOfLayer(id) : fallback_;
    table.put(id, std::move(tile));
}

void LayeredCache::replace(const TileID& id, vboost::shared_ptr<Tile> tile)
{
    tableOfEntry(id).replace(id, std::move(tile));
}

void LayeredCache::invalidate(const TileID& id)
{
    tableOfEntry(id).invalidate(id);
}

void LayeredCache::lock(const TileID& id, bool locked)
{
    tableOfEntry(id).lock(id, locked);
}

void LayeredCache::update(int ms)
{
    for (TileCacheImpl* table : {&dataTiles_, &pictures_, &fallback_})
        table->update(ms);
}

void LayeredCache::purge(bool all)
{
    dataTiles_.purge(all);
    pictures_.purge(all);
}

void LayeredCache::getContent(std::vector<TileID>& ids) const
{
    for (const TileCacheImpl* table : {&dataTiles_, &pictures_, &fallback_})
        table->getContent(ids);
}

TileCacheImpl& LayeredCache::tableOfLayer(const TileID& id)
{
    return isDataTile(id) ? dataTiles_ : pictures_;
}

TileCacheImpl& LayeredCache::tableOfEntry(const TileID& id)
{
    TileCacheImpl& table = tableOfLayer(id);
    // An ID that neither table holds also ends up at the fallback table.
    return table.contains(id) ? table : fallback_;
}

} // namespace Orvik::Cache
