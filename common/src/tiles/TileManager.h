#pragma once

#include "common/src/tiles/AsyncDataSource.h"
#include "common/src/tiles/TileID.h"

class Tile;

namespace Orvik {

enum class TileLoadingResult : int32_t {
    NONE = 0,
    /// The tile is attached, unless the server has no such tile or the request only checks.
    LOADED = 1,
    /// The outdated copy that was delivered before stays the answer.
    REFRESH_FAILED = 2,
    FAILED = 3,
    /// An outdated copy is attached; exactly one more result follows for the same request.
    OUTDATED = 4,
    /// The server confirmed the outdated copy that was delivered before.
    NOT_MODIFIED = 5,
};

/// Shared between whoever wants a tile and the pipeline.
template <class Result, class Data>
struct AbstractTileRequest {
    explicit AbstractTileRequest(const TileID& tileId, const Result& initialResult = {})
        : id(tileId)
        , result(initialResult)
    {}

    /// Go straight to the network, if the layer is one that the server lists.
    bool bypassDisk = false;
    /// Only see to it that the tile is in the disk cache; nothing is decoded or kept in memory.
    bool onlyCheck = false;
    /// Only the disk's copy, taken as it is, without the network: a tile that the disk lacks is reported as failed.
    bool onlyDisk = false;
    TileID id;
    Result result;
    /// Valid only while the request is being reported: a listener that wants the tile takes it then.
    Data tile;
};

using TileRequest = AbstractTileRequest<TileLoadingResult, vboost::shared_ptr<Tile>>;

/// Loads tiles. Nothing starts before `flushLoadingQueue`. Every request that is neither cancelled nor
/// superseded by another one for the same tile is reported once, and once more after `OUTDATED`.
class TileManager : public AsyncDataSource<TileRequest> {
public:
    using ClearCallback = std::function<void()>;
    using SizeCallback = std::function<void(unsigned long long bytes)>;

    /// Empties the disk cache, then calls `done`. The storage interprets `mode`.
    virtual void clearCache(ClearCallback done, int mode) = 0;

    /// Measures the disk cache, then calls `done`.
    virtual void calcCacheSize(SizeCallback done) = 0;
};

} // namespace Orvik
