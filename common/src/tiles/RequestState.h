#pragma once

#include "common/src/tiles/InternalTileRequest.h"
#include "common/src/tiles/TileManager.h"

namespace Orvik::Manager {

/// The tile manager's work on one requested tile.
struct RequestState {
    enum class Phase { CREATED, DISK, NETWORK, DECODING, REPORTED };

    explicit RequestState(TileManager::RequestPtr tileRequest)
        : request(std::move(tileRequest))
        , internal(vboost::make_shared<InternalTileRequest>(request->id))
    {
        internal->onlyCheck = request->onlyCheck;
    }

    Phase phase = Phase::CREATED;
    /// Network errors so far.
    int retries = 0;
    /// The network has been asked, so the blob is no longer simply the disk's.
    bool fromNetwork = false;
    /// The disk copy is outdated: it is delivered first and then refreshed.
    bool outdated = false;
    TileManager::RequestPtr request;
    vboost::shared_ptr<InternalTileRequest> internal;
};

} // namespace Orvik::Manager
