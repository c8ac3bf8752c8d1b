/*
 * Turns a loaded blob into a finished tile in two steps: a task decodes it, then a tile with a
 * resource is handed to the resource manager, whose callback ends the wait. Each tile ID has at
 * most one entry, which goes from holding a task to holding a tile and is erased just before its
 * state is reported. Cancelling stops whichever step is outstanding and drops the entry without a
 * report.
 */
#include "common/src/tiles/LoadingTileSource.h"

#include "common/src/io/MemoryStreams.h"
#include "common/src/render/ResourceDesc.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "common/src/tiles/DataFactory.h"

namespace Orvik::Manager {

namespace {

// A missing blob gives no tile, which `issueReady` later turns into the status `FAILED`.
vboost::shared_ptr<Tile> decode(const TileID& id, const InternalLoadingResult* blob)
{
    if (!blob)
        return {};
    IO::ByteArrayInputStream stream(blob->bytes());
    return DataFactory::createTile(&stream, id);
}

} // namespace

LoadingTileSource::~LoadingTileSource()
{
    cancelAllLoadingRequests();
}

void LoadingTileSource::addToLoadingQueue(const RequestPtr& state)
{
    const TileID id = state->request->id;
    // Callbacks find their entry by ID alone, so older work left running would end up in the newer
    // entry.
    cancel(id);
    // The task shares ownership of the blob, so decoding does not depend on what becomes of the
    // state meanwhile.
    const auto task = Tasking::makeTask([id, blob = state->internal->result] { return decode(id, blob.get()); },
                                        [this, id](vboost::shared_ptr<Tile> tile) { onDecoded(id, std::move(tile)); });
    entries_[id] = {.state = state, .task = task, .tile = {}};
    Tasking::TaskManager::getInstance()->schedule(task, Tasking::PRIORITY_URGENT);
}

void LoadingTileSource::cancelLoadingRequests(const Requests& states)
{
    for (const RequestPtr& state : states) {
        // `cancel` goes by ID, so without this check a state in another phase could stop the
        // decoding of a different state for the same tile.
        if (state->phase == RequestState::Phase::DECODING)
            cancel(state->request->id);
    }
}

void LoadingTileSource::cancelAllLoadingRequests()
{
    for (const auto& [id, entry] : entries_)
        cancelTask(entry);
    entries_.clear();
}

void LoadingTileSource::onDecoded(const TileID& id, vboost::shared_ptr<Tile> tile)
{
    LoadingEntry& entry = entries_.at(id);
    // From here on `cancelTask` takes the entry for one that waits for its upload.
    entry.task.reset();
    entry.tile = std::move(tile);
    if (entry.tile) {
        entry.tile->initFromMainThread();
        if (const Render::ResourceDesc* desc = entry.tile->getResourceDesc(); desc && resourceManager_) {
            // The callback erases the entry, so `entry` must not be used after this call.
            desc->cacheResource(*resourceManager_, [this, id] { issueReady(id); });
            return;
        }
    }
    issueReady(id);
}

void LoadingTileSource::issueReady(const TileID& id)
{
    // Taken out before the report, because its receiver may queue the same tile again, and that
    // new entry must survive.
    const LoadingEntry entry = std::move(entries_.at(id));
    entries_.erase(id);
    if (entry.tile)
        entry.tile->onGraphicsCached();
    else
        entry.state->internal->status = TileStatus::FAILED;
    entry.state->request->tile = entry.tile;
    ready({entry.state});
}

void LoadingTileSource::cancel(const TileID& id)
{
    if (const auto found = entries_.find(id); found != entries_.end()) {
        cancelTask(found->second);
        entries_.erase(found);
    }
}

void LoadingTileSource::cancelTask(const LoadingEntry& entry)
{
    if (entry.task) {
        Tasking::TaskManager::getInstance()->cancel(entry.task);
    } else {
        // A tile with a resource is certain here: `onDecoded` passes the other cases straight to
        // `issueReady`, which erases their entries.
        entry.tile->onGraphicsCacheCancelled();
        entry.tile->getResourceDesc()->cancelResource();
    }
}

} // namespace Orvik::Manager
