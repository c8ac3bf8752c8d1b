/*
 * Keeps decoded tiles in one table and evicts the least locked and oldest when the bytes or the
 * count exceed a limit. Each change of a tile goes through store and each removal of a single
 * entry through erase, which together keep totalBytes_ equal to the sum of the entries' sizes.
 * Ages count calls of update, so age 0 means stored or read since the last one.
 */
#include "common/src/tiles/TileCacheImpl.h"

#include "common/src/tiles/Tile.h"
#include "common/src/util/Logger.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <utility>

namespace Orvik::Cache {

namespace {

int kilobytes(int64_t bytes)
{
    return Pal::saturate(bytes / 1024);
}

} // namespace

TileCacheImpl::TileCacheImpl(int maxBytes, int maxCount) : maxBytes_(maxBytes), maxCount_(maxCount) {}

bool TileCacheImpl::contains(const TileID& id) const
{
    return entries_.count(id) != 0;
}

vboost::shared_ptr<Tile> TileCacheImpl::get(const TileID& id)
{
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return {};
    found->second.age = 0;
    return found->second.tile;
}

// Putting over an existing entry also clears its locks. Age 0 keeps the new entry from being
// evicted by its own arrival.
void TileCacheImpl::put(const TileID& id, vboost::shared_ptr<Tile> tile)
{
    TileState& state = entries_[id];
    state.lockCount = 0;
    state.age = 0;
    store(state, std::move(tile));
}

void TileCacheImpl::replace(const TileID& id, vboost::shared_ptr<Tile> tile)
{
    store(entries_[id], std::move(tile));
}

void TileCacheImpl::invalidate(const TileID& id)
{
    if (const auto found = entries_.find(id); found != entries_.end())
        erase(found);
}

void TileCacheImpl::lock(const TileID& id, bool locked)
{
    entries_[id].lockCount += locked ? 1 : -1;
}

void TileCacheImpl::update(int ms)
{
    for (auto& [id, state] : entries_) {
        if (state.tile)
            state.tile->update(ms);
        ++state.age;
    }
}

void TileCacheImpl::purge(bool all)
{
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const bool stays = entry->second.lockCount > 0 || (!all && entry->second.age == 0);
        entry = stays ? std::next(entry) : erase(entry);
    }
    Logger::log(Logger::LEVEL_INFO, "Cache after purge: %zu in %ikb", entries_.size(), kilobytes(totalBytes_));
}

void TileCacheImpl::getContent(std::vector<TileID>& ids) const
{
    for (const auto& [id, state] : entries_)
        ids.push_back(id);
}

bool TileCacheImpl::compare(const Entries::value_type& a, const Entries::value_type& b)
{
    // Locks outweigh age: an unlocked entry of age 2 goes before a locked one of age 9, and of two
    // unlocked entries aged 2 and 5 the latter goes first.
    if (a.second.lockCount != b.second.lockCount)
        return a.second.lockCount > b.second.lockCount;
    return a.second.age < b.second.age;
}

void TileCacheImpl::store(TileState& state, vboost::shared_ptr<Tile> tile)
{
    // The old size comes off first, so replacing 300 bytes by 500 adds 200. An empty entry costs
    // no bytes but still counts towards the number of entries.
    totalBytes_ -= state.size;
    state.size = tile ? tile->getHeader().size() : 0;
    state.tile = std::move(tile);
    totalBytes_ += state.size;
    // Must come last: after a replace the entry may be old enough to be evicted itself, which
    // leaves the reference dangling.
    evictToLimits();
}

TileCacheImpl::Entries::iterator TileCacheImpl::erase(Entries::iterator entry)
{
    totalBytes_ -= entry->second.size;
    return entries_.erase(entry);
}

bool TileCacheImpl::isOverLimit() const
{
    return (maxCount_ > 0 && std::cmp_greater(entries_.size(), maxCount_)) ||
           (maxBytes_ > 0 && totalBytes_ > maxBytes_);
}

void TileCacheImpl::evictToLimits()
{
    while (isOverLimit()) {
        const auto candidate = std::max_element(entries_.begin(), entries_.end(), compare);
        // The candidate is the best one to evict, so if it is locked or in use in this frame the
        // loop has to stop, or it would never end.
        if (candidate->second.lockCount > 0 || candidate->second.age == 0) {
            Logger::log(Logger::LEVEL_ERROR, "Cache overflow: %zu in %ikb", entries_.size(), kilobytes(totalBytes_));
            return;
        }
        erase(candidate);
    }
}

} // namespace Orvik::Cache
