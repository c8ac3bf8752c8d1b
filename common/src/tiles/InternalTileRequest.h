#pragma once

#include "common/src/tiles/TileHeader.h"
#include "common/src/tiles/TileID.h"
#include "pal/vboost/vboost.h"

#include <utility>
#include <vector>

namespace Orvik::Manager {

/// A tile blob: a `TileHeader` followed by the payload. Never changed once it is shared, since threads share it.
class InternalLoadingResult {
public:
    virtual ~InternalLoadingResult() = default;

    [[nodiscard]] virtual const uint8_t* rawBytes() const = 0;
    [[nodiscard]] virtual int rawLength() const = 0;

    [[nodiscard]] std::span<const uint8_t> bytes() const { return {rawBytes(), static_cast<size_t>(rawLength())}; }
    [[nodiscard]] TileHeader getHeader() const { return TileHeader::of(bytes()); }
};

class InternalResultImpl final : public InternalLoadingResult {
public:
    InternalResultImpl() = default;
    explicit InternalResultImpl(std::span<const uint8_t> blob) : data(blob.begin(), blob.end()) {}
    explicit InternalResultImpl(std::vector<uint8_t>&& blob) : data(std::move(blob)) {}

    [[nodiscard]] const uint8_t* rawBytes() const override { return data.data(); }
    [[nodiscard]] int rawLength() const override { return static_cast<int>(data.size()); }

    std::vector<uint8_t> data;
};

/// What a stage found out about a tile. The numbers cross JNI to the tile-storage service.
enum class TileStatus : int32_t {
    PENDING = 0,
    FOUND = 1,
    NOT_MODIFIED = 2,
    NOT_FOUND = 3,
    FAILED = 4,
};

/// The tile manager's request to its disk and network stages, which fill in `status` and `result`.
/// While the disk or decoding stage has it, it belongs to the worker thread.
struct InternalTileRequest {
    explicit InternalTileRequest(const TileID& tileId) : id(tileId) {}

    /// The disk stage only tests whether the tile is stored and attaches no blob.
    bool onlyCheck = false;
    TileID id;
    TileStatus status = TileStatus::PENDING;
    vboost::shared_ptr<InternalLoadingResult> result;
    /// Empty, or the checksum of the outdated copy in `result`, which makes the download conditional.
    std::vector<uint8_t> checksum;
};

/// One blob, header included, to store in the disk cache.
struct CombinedDiskTileWriteRequest {
    TileID id;
    vboost::shared_ptr<InternalLoadingResult> result;
};

using InternalTileRequests = std::vector<vboost::shared_ptr<InternalTileRequest>>;
using DiskTileWriteRequests = std::vector<vboost::shared_ptr<CombinedDiskTileWriteRequest>>;

} // namespace Orvik::Manager
