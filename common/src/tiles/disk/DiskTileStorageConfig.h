#pragma once

#include "common/src/tiles/disk/MasterFileRecord.h"

#include <string>

namespace Orvik::Manager::Disk::Core {

struct DiskTileStorageConfig {
    /// How many files stay open between calls.
    size_t maxOpenFiles = 4;
    /// The bytes of pending tiles above which a file packs chains.
    size_t writeBufferSize = 262144;
    /// Goes into each new file.
    FileTag fileTag{};
    std::string rootPath;
    /// For a cache that another application fills: its files are opened for reading, and writes are dropped.
    bool readOnly = false;
};

} // namespace Orvik::Manager::Disk::Core
