#pragma once

#include "common/src/tiles/InternalTileRequest.h"

#include <vector>

namespace Testing {

using Blob = std::vector<uint8_t>;

/// Bytes that differ for each seed and do not repeat from block to block.
inline Blob blobOf(size_t size, uint32_t seed)
{
    Blob blob(size);
    for (uint8_t& byte : blob) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return blob;
}

inline auto writeRequest(const Orvik::TileID& id, const Blob& blob)
{
    using namespace Orvik::Manager;
    return vboost::make_shared<CombinedDiskTileWriteRequest>(
        CombinedDiskTileWriteRequest{.id = id, .result = vboost::make_shared<InternalResultImpl>(std::span(blob))});
}

inline auto readRequest(const Orvik::TileID& id)
{
    return vboost::make_shared<Orvik::Manager::InternalTileRequest>(id);
}

} // namespace Testing
