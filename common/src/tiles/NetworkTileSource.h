#pragma once

#include "common/src/network/NetworkManager.h"
#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/tiles/AsyncDataSource.h"
#include "common/src/tiles/InternalTileRequest.h"
#include "common/src/tiles/LoadingQueue.h"

#include <array>
#include <string>

namespace Orvik::Manager {

/// The tile manager's network stage.
class NetworkTileSource : public AsyncDataSource<InternalTileRequest> {};

namespace Network {

/// Downloads the most wanted tiles first, a few to a request and a few requests at a time. It never retries.
/// Cancelling affects only the queue: tiles on their way are still reported, unless the source is destroyed.
/// Without a network the queue waits; when the network comes back it is sent at once, with no frame to ask for it.
/// Main thread only.
class NetworkTileSourceImpl final : public NetworkTileSource {
public:
    NetworkTileSourceImpl(int scale, std::string lang);
    NetworkTileSourceImpl(const NetworkTileSourceImpl&) = delete;
    NetworkTileSourceImpl& operator=(const NetworkTileSourceImpl&) = delete;
    ~NetworkTileSourceImpl() override;

    void addToLoadingQueue(const RequestPtr& request) override;
    void cancelLoadingRequests(const Requests& requests) override;
    void cancelAllLoadingRequests() override;
    /// Starts at most one download; each download that ends starts at most one more.
    void flushLoadingQueue() override;

private:
    static constexpr size_t STREAM_COUNT = 3;

    struct Stream {
        ::Network::NetworkTaskHolder holder;
        size_t tilesLeft = 0;
    };

    void tryToRequest();
    void onReachabilityChanged(::Network::NetworkManager::NetworkReachabilityStatus status);
    Requests createPackedRequest();
    void onTilesReady(Stream& stream, const Requests& tiles);

    LoadingQueue<InternalTileRequest> loadingQueue_;
    std::array<Stream, STREAM_COUNT> streams_;
    int scale_;
    std::string lang_;
};

} // namespace Network

} // namespace Orvik::Manager
