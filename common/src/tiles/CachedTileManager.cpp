/*
 * Answers tile requests from memory where it can and passes the rest to the wrapped manager. A
 * request settled here waits in `answered_` for the next flush, so even a cached tile is not
 * reported from within `addToLoadingQueue`. A forwarded one is noted in `pending_`; its result
 * returns through the listener, which updates the cache and the failure times before telling this
 * manager's own listeners.
 */
#include "common/src/tiles/CachedTileManager.h"

#include <algorithm>
#include <utility>

namespace Orvik::Cache {

namespace {

constexpr Pal::Nanoseconds FAILURE_WINDOW = std::chrono::seconds(30);
constexpr size_t MAX_REMEMBERED_FAILURES = 300;

} // namespace

CachedTileManager::CachedTileManager(vboost::shared_ptr<TileManager> manager, vboost::shared_ptr<TileCache> cache)
    : manager_(std::move(manager))
    , cache_(std::move(cache))
{
    manager_->addListener([this](const Requests& results) { onTilesLoaded(results); });
}

void CachedTileManager::addToLoadingQueue(const RequestPtr& request)
{
    // The two kinds of request consult separate records, so a tile found missing on disk five
    // seconds ago fails a disk-only request at once without failing an ordinary one.
    if (request->onlyDisk ? isQuiet(absentFromDiskUntil_, request->id) : failedLately(request->id)) {
        answer(request, TileLoadingResult::FAILED);
    } else if (cache_->contains(request->id)) {
        request->tile = cache_->get(request->id);
        answer(request, TileLoadingResult::LOADED);
    } else {
        pending_[request->id] = request;
        manager_->addToLoadingQueue(request);
    }
}

void CachedTileManager::cancelLoadingRequests(const Requests& requests)
{
    for (const RequestPtr& request : requests) {
        if (pending_.erase(request->id) != 0)
            continue;
        // Asked for twice, a request is answered twice; one cancel withdraws one answer.
        if (const auto answer = std::find(answered_.begin(), answered_.end(), request); answer != answered_.end())
            answered_.erase(answer);
    }
    manager_->cancelLoadingRequests(requests);
}

void CachedTileManager::cancelAllLoadingRequests()
{
    // Copied first, because `cancelLoadingRequests` erases from both containers while it walks its
    // argument.
    Requests all;
    for (const auto& [id, request] : pending_)
        all.push_back(request);
    all.insert(all.end(), answered_.begin(), answered_.end());
    cancelLoadingRequests(all);
}

void CachedTileManager::flushLoadingQueue()
{
    // Emptied before the listeners run, so an answer caused by a listener's new request waits for
    // the next flush.
    if (!answered_.empty())
        ready(std::exchange(answered_, {}));
    // At 301 entries the whole record is dropped, those still in their window included, and such
    // tiles may be asked for again early.
    for (FailureTimes* times : {&failedUntil_, &absentFromDiskUntil_}) {
        if (times->size() > MAX_REMEMBERED_FAILURES)
            times->clear();
    }
    manager_->flushLoadingQueue();
}

void CachedTileManager::clearCache(ClearCallback done, int mode)
{
    manager_->clearCache(std::move(done), mode);
}

void CachedTileManager::calcCacheSize(SizeCallback done)
{
    manager_->calcCacheSize(std::move(done));
}

std::optional<Pal::Nanoseconds> CachedTileManager::quietUntil(const TileID& id) const
{
    const auto failure = failedUntil_.find(id);
    if (failure == failedUntil_.end() || Pal::monotonicNow() >= failure->second)
        return std::nullopt;
    return failure->second;
}

bool CachedTileManager::lacksOnDisk(const TileID& id) const
{
    const auto absence = absentFromDiskUntil_.find(id);
    return absence != absentFromDiskUntil_.end() && Pal::monotonicNow() < absence->second;
}

bool CachedTileManager::failedLately(const TileID& id)
{
    return isQuiet(failedUntil_, id);
}

bool CachedTileManager::isQuiet(FailureTimes& times, const TileID& id)
{
    const auto failure = times.find(id);
    if (failure == times.end())
        return false;
    // A failure noted at 100 s is quiet until just before 130 s; from then on the entry is erased
    // and the tile may be asked for.
    if (Pal::monotonicNow() < failure->second)
        return true;
    times.erase(failure);
    return false;
}

void CachedTileManager::answer(const RequestPtr& request, TileLoadingResult result)
{
    request->result = result;
    answered_.push_back(request);
}

void CachedTileManager::onTilesLoaded(const Requests& results)
{
    Requests wanted;
    for (const RequestPtr& request : results) {
        // Matched by tile: a result for one that was cancelled meanwhile is neither reported nor
        // cached.
        if (pending_.count(request->id) == 0)
            continue;
        wanted.push_back(request);
        remember(*request);
        // An outdated copy is not the last word, so the entry stays and a later result for the
        // tile still gets through.
        if (request->result != TileLoadingResult::OUTDATED)
            pending_.erase(request->id);
    }
    if (!wanted.empty())
        ready(wanted);
}

void CachedTileManager::remember(const TileRequest& finished)
{
    if (finished.result == TileLoadingResult::FAILED) {
        (finished.onlyDisk ? absentFromDiskUntil_ : failedUntil_)[finished.id] = Pal::monotonicNow() + FAILURE_WINDOW;
        return;
    }
    // The other results only speak of a copy delivered earlier; an entry made from one would mean "no such tile".
    const bool isAnswer =
        finished.result == TileLoadingResult::LOADED || finished.result == TileLoadingResult::OUTDATED;
    if (finished.onlyCheck || !isAnswer)
        return;
    // An outdated tile only fills a gap, while a loaded one also replaces what is there.
    if (!cache_->contains(finished.id))
        cache_->put(finished.id, finished.tile);
    else if (finished.result == TileLoadingResult::LOADED)
        cache_->replace(finished.id, finished.tile);
}

} // namespace Orvik::Cache
