#pragma once

#include "common/src/tiles/disk/DiskTileStorage.h"

#include <memory>
#include <string>

/// Chooses the storage that suits the device.
namespace Orvik::Manager::Disk::PlatformDiskTileStorage {

/// The map's storage: the tile-storage service if it starts, otherwise a cache under "/data".
vboost::shared_ptr<DiskTileStorage> create(int scale, const std::string& language);

/// The storage behind the service: one writable cache, then the caches of other applications, which are only read.
std::unique_ptr<DiskTileStorage> createServer(int scale, const std::string& language);

} // namespace Orvik::Manager::Disk::PlatformDiskTileStorage
