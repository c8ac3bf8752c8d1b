#pragma once

#include "common/src/tiles/LoadingQueue.h"
#include "common/src/tiles/RequestState.h"
#include "pal/vboost/unordered.h"

#include <string>

namespace Render {
class ResourceManager;
}

namespace Orvik::Manager {

class DiskTileSource;
class LoadingTileSource;
class NetworkTileSource;

/// Takes each requested tile through the stages: the disk; the network, when the disk has nothing good or current;
/// and decoding. Every download is written back to the disk. A new request for a tile supersedes the running one.
class SimpleTileManager final : public TileManager {
public:
    using Comparer = DataRequestComparer<InternalTileRequest>;

    SimpleTileManager(int scale, const std::string& language, const vboost::shared_ptr<Comparer>& comparer);
    /// On the given stages, which must report nothing once the manager is gone.
    SimpleTileManager(int scale, vboost::shared_ptr<DiskTileSource> disk,
                      vboost::shared_ptr<NetworkTileSource> network);

    void addToLoadingQueue(const RequestPtr& request) override;
    void cancelLoadingRequests(const Requests& requests) override;
    void cancelAllLoadingRequests() override;
    void flushLoadingQueue() override;
    void clearCache(ClearCallback done, int mode) override;
    void calcCacheSize(SizeCallback done) override;

    /// Where the textures of raster tiles are uploaded; needed before the first one is requested.
    void setResourceManager(Render::ResourceManager* resourceManager);

    void recreateDiskStorage();

private:
    using StatePtr = vboost::shared_ptr<RequestState>;

    void doRequest(const RequestPtr& request);
    void withdraw(const Requests& requests);
    void proceedToDisk(const StatePtr& state);
    void proceedToNetwork(const StatePtr& state);
    /// Where the disk has no good copy: the network, unless the requester wants the disk alone.
    void proceedBeyondDisk(const StatePtr& state);
    void initialize(const StatePtr& state);
    void issueReady(const StatePtr& state, TileLoadingResult result);

    void onNetReady(const InternalTileRequests& results);
    void onReady(const InternalTileRequests& results);
    void onDiskResult(const StatePtr& state);
    void onNetworkResult(const StatePtr& state);
    void onLoaded(const std::vector<StatePtr>& states);

    [[nodiscard]] StatePtr stateOf(const TileID& id) const;

    int scale_;
    vboost::shared_ptr<NetworkTileSource> networkSource_;
    vboost::shared_ptr<DiskTileSource> diskSource_;
    vboost::shared_ptr<LoadingTileSource> loadingSource_;
    LoadingQueue<TileRequest> loadingQueue_;
    /// What a stage reports about any other state is stale.
    vboost::unordered_map<TileID, StatePtr, TileIDHash> states_;
};

} // namespace Orvik::Manager
