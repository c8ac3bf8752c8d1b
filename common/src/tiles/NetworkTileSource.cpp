/*
 * Moves queued tiles into a fixed set of download slots. `tryToRequest` is the one place where a
 * download starts; it runs when the queue is flushed, when the network becomes reachable and when
 * a slot has delivered its last tile. `onTilesReady` passes finished tiles on and counts down what
 * its slot still owes. The object must be owned by a shared pointer, because that method calls
 * `shared_from_this`.
 */
#include "common/src/tiles/NetworkTileSource.h"

#include "common/src/network/NetworkManager.h"
#include "common/src/tiles/TilesRequest.h"

namespace Orvik::Manager::Network {

namespace {

constexpr size_t MAX_TILES_PER_DOWNLOAD = 4;

bool isNetworkReachable()
{
    return ::Network::NetworkManager::getInstance()->getNetworkReachabilityStatus() !=
           ::Network::NetworkManager::NOT_REACHABLE;
}

} // namespace

NetworkTileSourceImpl::NetworkTileSourceImpl(int scale, std::string lang) : scale_(scale), lang_(std::move(lang))
{
    if (auto* network = ::Network::NetworkManager::existingInstance())
        network->addNetworkReachabilityStatusCallback(
            vboost::bind<&NetworkTileSourceImpl::onReachabilityChanged>(this));
}

NetworkTileSourceImpl::~NetworkTileSourceImpl()
{
    // The callback is bound exactly as in the constructor, so that it matches the one registered
    // there. It holds a plain `this` and must not outlast the object.
    if (auto* network = ::Network::NetworkManager::existingInstance())
        network->removeNetworkReachabilityStatusCallback(
            vboost::bind<&NetworkTileSourceImpl::onReachabilityChanged>(this));
}

void NetworkTileSourceImpl::addToLoadingQueue(const RequestPtr& request)
{
    loadingQueue_.add(request);
}

void NetworkTileSourceImpl::cancelLoadingRequests(const Requests& requests)
{
    loadingQueue_.removeFromLoadingQueue(requests);
}

void NetworkTileSourceImpl::cancelAllLoadingRequests()
{
    loadingQueue_.clear();
}

void NetworkTileSourceImpl::flushLoadingQueue()
{
    tryToRequest();
}

void NetworkTileSourceImpl::tryToRequest()
{
    const auto stream =
        std::find_if(streams_.begin(), streams_.end(), [](const Stream& slot) { return !slot.holder.isWorking(); });
    // Returning here loses nothing: the requests stay queued until the next attempt.
    if (loadingQueue_.empty() || stream == streams_.end() || !isNetworkReachable())
        return;

    Requests tiles = createPackedRequest();
    loadingQueue_.removeFromLoadingQueue(tiles);
    // Set before the request is submitted, because `onTilesReady` subtracts from it. The lambda
    // may keep `stream`, as the slots live in a fixed array and never move.
    stream->tilesLeft = tiles.size();
    stream->holder.submitNoRetries(vboost::make_shared<::Network::Requests::TilesRequest>(
        std::move(tiles), scale_, lang_, [this, stream](const Requests& done) { onTilesReady(*stream, done); }));
}

void NetworkTileSourceImpl::onReachabilityChanged(::Network::NetworkManager::NetworkReachabilityStatus status)
{
    if (status != ::Network::NetworkManager::NOT_REACHABLE)
        tryToRequest();
}

NetworkTileSourceImpl::Requests NetworkTileSourceImpl::createPackedRequest()
{
    // Sorts the queue itself, which `LoadingQueue` permits, so the front holds the tiles to send
    // next.
    Requests& queued = loadingQueue_.requests();
    sort(queued);
    // Copies pointers and leaves the queue as long as it was; the caller removes them. Of 10
    // queued requests it returns 4, of 3 it returns all 3.
    return {queued.begin(), queued.begin() + static_cast<ptrdiff_t>(std::min(MAX_TILES_PER_DOWNLOAD, queued.size()))};
}

void NetworkTileSourceImpl::onTilesReady(Stream& stream, const Requests& tiles)
{
    // The receiver of the report may release the last reference to this source, yet `stream` and
    // the queue are still used afterwards.
    const auto keepAlive = shared_from_this();
    stream.tilesLeft -= tiles.size();
    ready(tiles);
    // Tiles may arrive in batches: of 4 sent, batches of 3 and 1 leave 1 and then 0, and only then
    // is the slot freed. The count is unsigned, so the batches must not add up to more than was
    // sent.
    if (stream.tilesLeft == 0) {
        // The exchange may still be ending, but it has no tile left to call back with.
        stream.holder.onFinished();
        tryToRequest();
    }
}

} // namespace Orvik::Manager::Network
