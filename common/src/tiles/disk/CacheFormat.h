#pragma once

#include "common/src/tiles/InternalTileRequest.h"
#include "pal/vboost/unordered.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The terms and limits of the cache file, which docs/formats/tile-cache.md describes.

namespace Orvik::Manager::Disk::Core {

/// A tile's place in the 128 x 128 square that its file covers.
using TileIndex = uint16_t;
using BlockNumber = uint16_t;
using TileBlob = vboost::shared_ptr<InternalLoadingResult>;
using TileMap = vboost::unordered_map<TileIndex, TileBlob>;

constexpr unsigned FILE_SIDE_BITS = 7;
constexpr size_t TILES_PER_FILE = size_t{1} << (2 * FILE_SIDE_BITS);

constexpr BlockNumber NO_BLOCK = 0;
constexpr BlockNumber LAST_BLOCK = 65535;
constexpr size_t BLOCK_SIZE = 32768;
constexpr size_t BLOCK_HEADER_SIZE = 10;
constexpr size_t BLOCK_DATA_SIZE = BLOCK_SIZE - BLOCK_HEADER_SIZE;
constexpr size_t RESIDUAL_BLOCK_SIZE = 23552;

constexpr size_t MAX_FURTHER_BLOCKS = 255;
constexpr size_t MAX_TILES_IN_CHAIN = 4000;
constexpr size_t MAX_TILE_SIZE = 524288;

enum class Status {
    OK = 0,
    /// Also when no block is free.
    WRITE_FAILED = -1,
    OPEN_FAILED = -2,
    READ_FAILED = -3,
    /// Too short for a master record, or of another format or version.
    NOT_A_CACHE_FILE = -4,
    NO_FILE = -5,
};

/// A tile's bytes as a file gives them, in one allocation with the tile and its count of owners: the read fills them
/// without their being cleared first.
class ReadTile final : public InternalLoadingResult {
public:
    static vboost::shared_ptr<ReadTile> make(size_t size);

    /// For `make` alone: by the time that the tile is made, `bytes` says where its bytes are.
    ReadTile(uint8_t* const* bytes, size_t size) : bytes_(*bytes), size_(size) {}

    [[nodiscard]] const uint8_t* rawBytes() const override { return bytes_; }
    [[nodiscard]] int rawLength() const override { return static_cast<int>(size_); }
    [[nodiscard]] uint8_t* data() { return bytes_; }

private:
    uint8_t* bytes_;
    size_t size_;
};

/// Whether a chain can hold the tile at all.
inline bool isStorable(const TileBlob& blob)
{
    return blob && blob->bytes().size() <= MAX_TILE_SIZE;
}

inline size_t dataSizeOf(const TileMap& tiles)
{
    size_t size = 0;
    for (const auto& [index, blob] : tiles)
        size += blob->bytes().size();
    return size;
}

} // namespace Orvik::Manager::Disk::Core
