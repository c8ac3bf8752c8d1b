/*
 * Keeps three maps of requests beside the memory cache: for tiles that were looked up, for
 * preloads, and for coarser tiles read from disk. A lookup that misses goes through `insert` to
 * the tile manager, and the answer comes back to `onTilesLoaded`, which strikes it from the maps.
 * `swap` ends a frame: it cancels what was not looked up again, books the retry and refills the
 * preloads. Two sets of missed tiles tell this frame's lookups from the last one's, so `swap` has
 * to run once per frame.
 */
#include "common/src/tiles/TileVisCacheImpl.h"

#include "common/src/network/NetworkManager.h"
#include "common/src/tiles/CachedTileManager.h"
#include "common/src/tiles/LayeredCache.h"
#include "common/src/view/Redraw.h"

#include <utility>

namespace Orvik::Cache {

namespace {

constexpr int MEMORY_LIMIT_BYTES = 1'536'000;
constexpr int MEMORY_LIMIT_TILES = 60;
constexpr size_t MAX_PRELOADS_IN_FLIGHT = 10;

} // namespace

TileVisCacheImpl::TileVisCacheImpl(const vboost::shared_ptr<TileManager>& manager)
    : cache_(vboost::make_shared<LayeredCache>(MEMORY_LIMIT_BYTES, MEMORY_LIMIT_TILES))
    , manager_(vboost::make_shared<CachedTileManager>(manager, cache_))
{
    manager_->addListener([this](const TileManager::Requests& requests) { onTilesLoaded(requests); });
}

// `retry_` is a unique pointer to a type that the header only declares, so the destructor has to
// be defined here, where Redraw.h is included.
TileVisCacheImpl::~TileVisCacheImpl() = default;

bool TileVisCacheImpl::contains(const TileID& id) const
{
    return cache_->contains(id);
}

vboost::shared_ptr<Tile> TileVisCacheImpl::get(const TileID& id)
{
    const bool isRequested = visibleRequests_.count(id) != 0;
    if (cache_->contains(id)) {
        // An outdated copy is a hit, but its refresh must go on.
        if (isRequested)
            markWanted(id);
        return cache_->get(id);
    }
    markWanted(id);
    // A request under way is not repeated. Once an answer has struck its entry, the next miss
    // makes a new one.
    if (!isRequested)
        insert(id);
    return {};
}

void TileVisCacheImpl::put(const TileID& id, vboost::shared_ptr<Tile> tile)
{
    cache_->put(id, std::move(tile));
}

void TileVisCacheImpl::replace(const TileID& id, vboost::shared_ptr<Tile> tile)
{
    cache_->replace(id, std::move(tile));
}

void TileVisCacheImpl::invalidate(const TileID& id)
{
    cache_->invalidate(id);
}

void TileVisCacheImpl::lock(const TileID& id, bool locked)
{
    cache_->lock(id, locked);
}

void TileVisCacheImpl::update(int ms)
{
    cache_->update(ms);
}

void TileVisCacheImpl::purge(bool)
{
    missedNow_.clear();
    missedBefore_.clear();
    visibleRequests_.clear();
    // Preloads under way go to the back of the queue before their map is cleared, or they would be
    // lost. `checkPreloadQueue` takes them up again at the next `swap`.
    for (const auto& [id, request] : preloadRequests_)
        downloadQueue_.push_back(id);
    preloadRequests_.clear();
    diskRequests_.clear();
    manager_->cancelAllLoadingRequests();
    cache_->purge(true);
}

void TileVisCacheImpl::getContent(std::vector<TileID>& ids) const
{
    cache_->getContent(ids);
}

void TileVisCacheImpl::swap()
{
    TileManager::Requests unwanted;
    // What is left in `missedBefore_` was missed in the last frame and not looked up in this one.
    // A tile missed in frame 1 and not looked up in frame 2 is thus cancelled by the `swap` that
    // ends frame 2.
    for (const TileID& id : missedBefore_) {
        if (const auto found = visibleRequests_.find(id); found != visibleRequests_.end()) {
            unwanted.push_back(std::move(found->second));
            visibleRequests_.erase(found);
        }
    }
    manager_->cancelLoadingRequests(unwanted);
    manager_->flushLoadingQueue();

    // The frame's misses become the previous ones before the retry is booked, because `bookRetry`
    // goes through `missedBefore_`.
    missedBefore_.swap(missedNow_);
    missedNow_.clear();
    bookRetry();
    checkPreloadQueue();
}

void TileVisCacheImpl::addToDownloadQueue(const std::vector<TileID>& ids)
{
    downloadQueue_.insert(downloadQueue_.end(), ids.begin(), ids.end());
}

int TileVisCacheImpl::getDownloadQueueLeft() const
{
    return static_cast<int>(downloadQueue_.size() + preloadRequests_.size());
}

void TileVisCacheImpl::clearDownloadQueue()
{
    TileManager::Requests inFlight;
    for (const auto& [id, request] : preloadRequests_)
        inFlight.push_back(request);
    downloadQueue_.clear();
    preloadRequests_.clear();
    manager_->cancelLoadingRequests(inFlight);
}

/// A tile that is on its way soon covers its square by itself; what the disk would add then only stays in memory.
void TileVisCacheImpl::requestCoarserFromDisk(const TileID& missing, int levels)
{
    const auto* network = ::Network::NetworkManager::existingInstance();
    const bool networkCanBringIt =
        network && network->getNetworkReachabilityStatus() != ::Network::NetworkManager::NOT_REACHABLE;
    if (networkCanBringIt && !manager_->quietUntil(missing))
        return;
    // Asks for one tile at most. For x 13, y 6, zoom 4, level 1 is tile 6, 3 at zoom 3 and level 2
    // is tile 3, 1 at zoom 2. A coarser tile in memory or already asked for ends the search; one
    // that the disk lacks sends it a level further.
    for (int level = 1; level <= std::min(levels, missing.zoom); ++level) {
        const TileID coarser{missing.x >> level, missing.y >> level, missing.zoom - level, missing.layer};
        if (cache_->contains(coarser) || visibleRequests_.count(coarser) != 0 || diskRequests_.count(coarser) != 0)
            return;
        if (manager_->lacksOnDisk(coarser))
            continue;
        const auto request = vboost::make_shared<TileRequest>(coarser);
        request->onlyDisk = true;
        diskRequests_[coarser] = request;
        manager_->addToLoadingQueue(request);
        return;
    }
}

void TileVisCacheImpl::markWanted(const TileID& id)
{
    missedNow_.insert(id);
    missedBefore_.erase(id);
}

void TileVisCacheImpl::insert(const TileID& id)
{
    if (const auto preload = preloadRequests_.find(id); preload != preloadRequests_.end()) {
        manager_->cancelLoadingRequests({preload->second});
        preloadRequests_.erase(preload);
    }
    // The tile manager answers only the newer of two requests for a tile.
    diskRequests_.erase(id);
    const auto request = vboost::make_shared<TileRequest>(id);
    visibleRequests_[id] = request;
    manager_->addToLoadingQueue(request);
}

void TileVisCacheImpl::checkPreloadQueue()
{
    // With seven in flight, three more are started. A queued tile is taken off before it is looked
    // at, so one that is skipped does not come back by itself.
    while (preloadRequests_.size() < MAX_PRELOADS_IN_FLIGHT && !downloadQueue_.empty()) {
        const TileID id = downloadQueue_.front();
        downloadQueue_.pop_front();
        if (cache_->contains(id) || visibleRequests_.count(id) != 0 || preloadRequests_.count(id) != 0)
            continue;
        const auto request = vboost::make_shared<TileRequest>(id);
        request->onlyCheck = true;
        preloadRequests_[id] = request;
        manager_->addToLoadingQueue(request);
    }
}

void TileVisCacheImpl::bookRetry()
{
    std::optional<Pal::Nanoseconds> earliest;
    for (const TileID& id : missedBefore_) {
        if (const auto until = manager_->quietUntil(id))
            earliest = std::min(earliest.value_or(*until), *until);
    }
    if (earliest)
        bookRetryAt(*earliest);
    else
        retry_.reset();
}

void TileVisCacheImpl::bookRetry(const TileID& id)
{
    if (const auto until = manager_->quietUntil(id); until && (!retry_ || *until < retryAt_))
        bookRetryAt(*until);
}

void TileVisCacheImpl::bookRetryAt(Pal::Nanoseconds time)
{
    // While the earliest end stays the same, each `swap` arrives here with it again, and the
    // booked redraw is left running.
    if (retry_ && retryAt_ == time)
        return;
    retry_.reset();
    retryAt_ = time;
    retry_ = std::make_unique<Redraw::RedrawDelayed>(time - Pal::monotonicNow(), Pal::Nanoseconds{});
}

void TileVisCacheImpl::onTilesLoaded(const TileManager::Requests& requests)
{
    for (const auto& request : requests) {
        // A failure that comes in while the map rests would otherwise never be asked again.
        if (request->result == TileLoadingResult::FAILED && !request->onlyDisk &&
            visibleRequests_.count(request->id) != 0)
            bookRetry(request->id);
        // An outdated answer leaves the visible request in place, since the refresh is still to
        // come. The retry above is booked first, because it depends on the entry erased here.
        if (request->result != TileLoadingResult::OUTDATED)
            visibleRequests_.erase(request->id);
        preloadRequests_.erase(request->id);
        diskRequests_.erase(request->id);
    }
}

} // namespace Orvik::Cache
