#pragma once

#include "common/src/tiles/disk/DiskTileStorageConfig.h"

namespace Orvik::Manager::Disk::Core {

/// The cache files under one directory. One thread at a time; destroying it writes out the pending tiles.
/// Where one call names a tile twice, only the first request is looked at.
class AbstractDiskTileStorage {
public:
    virtual ~AbstractDiskTileStorage() = default;

    /// Every failure reads as "not found". Reading never creates or changes a file.
    virtual void readTiles(const InternalTileRequests& requests) = 0;
    virtual void writeTiles(const DiskTileWriteRequests& requests) = 0;
    virtual void flush() = 0;
};

namespace DiskTileStorageFactory {

std::unique_ptr<AbstractDiskTileStorage> createStorage(const DiskTileStorageConfig& config);

} // namespace DiskTileStorageFactory

} // namespace Orvik::Manager::Disk::Core
