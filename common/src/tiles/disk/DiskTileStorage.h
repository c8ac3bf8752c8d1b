#pragma once

#include "common/src/tiles/InternalTileRequest.h"

#include <cstdint>

namespace Orvik::Manager::Disk {

/// Where the disk stage keeps tiles. Calls block, and come from one thread at a time. Destroying a storage writes out
/// what it still holds in memory.
class DiskTileStorage {
public:
    DiskTileStorage() = default;
    DiskTileStorage(const DiskTileStorage&) = delete;
    DiskTileStorage& operator=(const DiskTileStorage&) = delete;
    virtual ~DiskTileStorage() = default;

    /// Sets each request's status, and attaches the blob of a stored tile unless the request only checks.
    virtual void read(const InternalTileRequests& requests) = 0;

    /// Replaces stored copies. A tile that cannot be stored is dropped silently.
    virtual void write(const DiskTileWriteRequests& requests) = 0;

    /// Removes every stored tile, whatever the mode.
    virtual void erase(int mode) = 0;

    /// Bytes occupied on disk.
    [[nodiscard]] virtual uint64_t size() const = 0;
};

} // namespace Orvik::Manager::Disk
