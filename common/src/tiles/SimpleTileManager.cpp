/*
 * Runs one state per requested tile through disk, network and decoding, and reports the outcome to
 * the listeners. flushLoadingQueue starts the queued requests; from then on the callbacks of the
 * stages drive the work: onReady passes disk and network results on by phase, onLoaded takes what
 * comes back from decoding, and issueReady reports. states_ maps a tile id to its current state,
 * and results for any other state are dropped. An outdated disk copy is reported first and then
 * sent on to the network, so its request can pass through issueReady twice.
 */
#include "common/src/tiles/SimpleTileManager.h"

#include "common/src/network/StartupData.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/tiles/DiskTileSourceImpl.h"
#include "common/src/tiles/LoadingTileSource.h"
#include "common/src/tiles/NetworkTileSource.h"

namespace Orvik::Manager {

namespace {

using Phase = RequestState::Phase;

constexpr int MAX_NETWORK_RETRIES = 3;

// Until the startup data is loaded there is no version to compare with, so every copy counts as
// outdated. After that a copy of version 5 is outdated when the layer is at 7, and so is a copy of
// any version whose scale differs from the manager's.
bool isOutdated(const TileID& id, const TileHeader& header, int scale)
{
    return !Startup::StartupData::getInstance()->isLoaded() || id.getLayerData().version > header.dataVersion() ||
           header.scale() != scale;
}

/// A copy of the stored blob that will no longer count as outdated.
vboost::shared_ptr<InternalLoadingResult> confirmedCopy(const InternalTileRequest& stored, int scale)
{
    TileHeader header = stored.result->getHeader();
    // Only the version and the scale change, the two fields that isOutdated compares; the checksum
    // and the tile data stay as they were stored. The stored result must still be attached, since
    // it is dereferenced here.
    header.setDataVersion(stored.id.getLayerData().version);
    header.setScale(scale);
    const auto copy = vboost::make_shared<InternalResultImpl>(stored.result->bytes());
    std::copy(header.bytes.begin(), header.bytes.end(), copy->data.begin());
    return copy;
}

} // namespace

SimpleTileManager::SimpleTileManager(int scale, const std::string& language,
                                     const vboost::shared_ptr<Comparer>& comparer)
    : SimpleTileManager(scale, vboost::make_shared<Disk::DiskTileSourceImpl>(scale, language),
                        vboost::make_shared<Network::NetworkTileSourceImpl>(scale, language))
{
    diskSource_->setComparer(comparer);
    networkSource_->setComparer(comparer);
}

SimpleTileManager::SimpleTileManager(int scale, vboost::shared_ptr<DiskTileSource> disk,
                                     vboost::shared_ptr<NetworkTileSource> network)
    : scale_(scale)
    , networkSource_(std::move(network))
    , diskSource_(std::move(disk))
    , loadingSource_(vboost::make_shared<LoadingTileSource>())
{
    // The listeners capture a bare pointer to the manager. Network results take the detour through
    // onNetReady so that they are written to disk, while disk results go straight to onReady.
    loadingSource_->addListener([this](const std::vector<StatePtr>& states) { onLoaded(states); });
    networkSource_->addListener([this](const InternalTileRequests& results) { onNetReady(results); });
    diskSource_->addListener([this](const InternalTileRequests& results) { onReady(results); });
}

void SimpleTileManager::addToLoadingQueue(const RequestPtr& request)
{
    loadingQueue_.add(request);
}

void SimpleTileManager::cancelLoadingRequests(const Requests& requests)
{
    loadingQueue_.removeFromLoadingQueue(requests);
    withdraw(requests);
}

void SimpleTileManager::cancelAllLoadingRequests()
{
    // With the states gone, a result that a stage still reports finds no match in stateOf and is
    // ignored.
    loadingQueue_.clear();
    states_.clear();
    diskSource_->cancelAllLoadingRequests();
    networkSource_->cancelAllLoadingRequests();
    loadingSource_->cancelAllLoadingRequests();
}

void SimpleTileManager::flushLoadingQueue()
{
    const Requests requests = loadingQueue_.takeAll();
    // A stage that still had a superseded request in its queue would drop the new one as a duplicate.
    withdraw(requests);
    for (const RequestPtr& request : requests)
        doRequest(request);
    diskSource_->flushLoadingQueue();
    networkSource_->flushLoadingQueue();
}

void SimpleTileManager::clearCache(ClearCallback done, int mode)
{
    diskSource_->erase(mode, std::move(done));
}

void SimpleTileManager::calcCacheSize(SizeCallback done)
{
    diskSource_->calcCacheSize(std::move(done));
}

void SimpleTileManager::setResourceManager(Render::ResourceManager* resourceManager)
{
    loadingSource_->setResourceManager(resourceManager);
}

void SimpleTileManager::recreateDiskStorage()
{
    diskSource_->recreate();
}

// A request that wants to bypass the disk still starts there when its layer is not an accepted
// one.
void SimpleTileManager::doRequest(const RequestPtr& request)
{
    const auto state = vboost::make_shared<RequestState>(request);
    states_[request->id] = state;
    if (request->bypassDisk && Startup::OrvikStartupData::isAcceptedLayer(request->id.layer))
        proceedToNetwork(state);
    else
        proceedToDisk(state);
}

/// Ends the work on these requests' tiles, whichever request it is being done for.
void SimpleTileManager::withdraw(const Requests& requests)
{
    // The states are looked up by tile id, so an id without running work is skipped. Two lists are
    // needed because the disk and network stages know the internal request, while the decoding
    // stage knows the whole state.
    std::vector<StatePtr> states;
    InternalTileRequests internals;
    for (const RequestPtr& request : requests) {
        if (const StatePtr state = stateOf(request->id)) {
            states.push_back(state);
            internals.push_back(state->internal);
            states_.erase(request->id);
        }
    }
    diskSource_->cancelLoadingRequests(internals);
    networkSource_->cancelLoadingRequests(internals);
    loadingSource_->cancelLoadingRequests(states);
}

void SimpleTileManager::proceedToDisk(const StatePtr& state)
{
    state->phase = Phase::DISK;
    diskSource_->addToLoadingQueue(state->internal);
}

void SimpleTileManager::proceedToNetwork(const StatePtr& state)
{
    state->phase = Phase::NETWORK;
    state->fromNetwork = true;
    // Clears the status left by the disk or by an earlier attempt, so that it cannot be taken for
    // the network's answer to this one.
    state->internal->status = TileStatus::PENDING;
    networkSource_->addToLoadingQueue(state->internal);
    networkSource_->flushLoadingQueue();
}

void SimpleTileManager::proceedBeyondDisk(const StatePtr& state)
{
    if (state->request->onlyDisk)
        issueReady(state, TileLoadingResult::FAILED);
    else
        proceedToNetwork(state);
}

// A request that only checks ends here as loaded, with no tile attached. For the others the new
// phase makes onReady ignore any further disk or network result.
void SimpleTileManager::initialize(const StatePtr& state)
{
    if (state->request->onlyCheck) {
        issueReady(state, TileLoadingResult::LOADED);
        return;
    }
    state->phase = Phase::DECODING;
    loadingSource_->addToLoadingQueue(state);
}

void SimpleTileManager::issueReady(const StatePtr& state, TileLoadingResult result)
{
    TileRequest& request = *state->request;
    request.result = result;
    state->phase = Phase::REPORTED;
    ready({state->request});
    request.tile.reset();
    // The listeners called by ready may have cancelled this request or started another for the
    // same tile. The state is then no longer current, and going on would disturb its successor or
    // revive cancelled work.
    if (stateOf(request.id) != state)
        return;

    if (result != TileLoadingResult::OUTDATED) {
        // Queued again while its tile was worked on, it would be started once more and answered twice.
        loadingQueue_.removeFromLoadingQueue(state->request);
        states_.erase(request.id);
        return;
    }
    request.result = TileLoadingResult::NONE;
    // The outdated copy's checksum goes along with the network request, which is what allows the
    // answer NOT_MODIFIED instead of a new download.
    const TileHeader header = state->internal->result->getHeader();
    state->internal->checksum.assign(header.checksum().begin(), header.checksum().end());
    proceedToNetwork(state);
}

/// What was downloaded is worth keeping even when nobody waits for it any more.
void SimpleTileManager::onNetReady(const InternalTileRequests& results)
{
    for (const auto& internal : results) {
        // The confirmed copy must replace the result before the write is queued; otherwise the
        // disk would keep the old version and the tile would count as outdated again at the next
        // read.
        if (internal->status == TileStatus::NOT_MODIFIED)
            internal->result = confirmedCopy(*internal, scale_);
        if (internal->status == TileStatus::NOT_MODIFIED || internal->status == TileStatus::FOUND) {
            diskSource_->addToWritingQueue(vboost::make_shared<CombinedDiskTileWriteRequest>(
                CombinedDiskTileWriteRequest{.id = internal->id, .result = internal->result}));
        }
    }
    onReady(results);
}

void SimpleTileManager::onReady(const InternalTileRequests& results)
{
    // A listener may drop the last outside reference to the manager during the loop, so this one
    // keeps it alive until the end.
    const auto keepAlive = shared_from_this();
    for (const auto& internal : results) {
        const StatePtr state = stateOf(internal->id);
        // The id alone is not enough: a tile cancelled and requested again has a new internal
        // request under the same id, and the old one's late result must not be taken for it.
        if (!state || state->internal != internal)
            continue;
        if (state->phase == Phase::DISK)
            onDiskResult(state);
        else if (state->phase == Phase::NETWORK)
            onNetworkResult(state);
    }
}

void SimpleTileManager::onDiskResult(const StatePtr& state)
{
    const InternalTileRequest& internal = *state->internal;
    // An unanswered read says nothing about the disk's copy: the state waits for an answer.
    if (internal.status == TileStatus::PENDING)
        return;
    // A missing result leaves an all-zero header, which fails the check and so sends the request
    // beyond the disk. A request that only checks is content with FOUND and skips the header
    // check.
    const TileHeader header = internal.result ? internal.result->getHeader() : TileHeader{};
    if (internal.status != TileStatus::FOUND || !(internal.onlyCheck || TileHeader::check(header))) {
        proceedBeyondDisk(state);
        return;
    }
    state->outdated = !internal.onlyCheck && !state->request->onlyDisk && isOutdated(internal.id, header, scale_);
    initialize(state);
}

void SimpleTileManager::onNetworkResult(const StatePtr& state)
{
    switch (state->internal->status) {
    case TileStatus::FOUND:
        // Without this, onLoaded would report the fresh tile as OUTDATED and issueReady would send
        // it to the network once more.
        state->outdated = false;
        initialize(state);
        break;
    case TileStatus::NOT_MODIFIED:
        issueReady(state, TileLoadingResult::NOT_MODIFIED);
        break;
    case TileStatus::NOT_FOUND:
        // A tile that the server does not have is a final answer, reported as loaded with an empty
        // tile.
        issueReady(state, TileLoadingResult::LOADED);
        break;
    case TileStatus::FAILED:
        // The count is compared before it grows: failures one to three see 0, 1 and 2 and try
        // again, and the fourth sees 3 and is reported. With an outdated copy already delivered,
        // the report is REFRESH_FAILED.
        if (state->retries++ < MAX_NETWORK_RETRIES)
            proceedToNetwork(state);
        else
            issueReady(state, state->outdated ? TileLoadingResult::REFRESH_FAILED : TileLoadingResult::FAILED);
        break;
    case TileStatus::PENDING:
        break;
    }
}

void SimpleTileManager::onLoaded(const std::vector<StatePtr>& states)
{
    const auto keepAlive = shared_from_this();
    for (const StatePtr& state : states) {
        if (stateOf(state->request->id) != state)
            continue;
        if (state->internal->status == TileStatus::FOUND) {
            issueReady(state, state->outdated ? TileLoadingResult::OUTDATED : TileLoadingResult::LOADED);
        } else if (state->fromNetwork) {
            // A download that could not be decoded ends the request; only a copy from the disk
            // still has the network left to try.
            issueReady(state, TileLoadingResult::FAILED);
        } else {
            // No copy was delivered, so there is none to fall back on.
            state->outdated = false;
            proceedBeyondDisk(state);
        }
    }
}

// Returns the pointer by value, so a caller's state outlives its removal from states_ in
// issueReady.
SimpleTileManager::StatePtr SimpleTileManager::stateOf(const TileID& id) const
{
    const auto found = states_.find(id);
    return found == states_.end() ? StatePtr() : found->second;
}

} // namespace Orvik::Manager
