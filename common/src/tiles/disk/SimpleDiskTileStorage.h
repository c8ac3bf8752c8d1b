#pragma once

#include "common/src/tiles/disk/DiskTileStorage.h"

#include <string>

namespace Orvik::Manager::Disk {

/// One plain file for each tile, among the temporary files. It does not measure itself.
class SimpleDiskTileStorage final : public DiskTileStorage {
public:
    static std::string constructPath(const TileID& id);

    void read(const InternalTileRequests& requests) override;
    void write(const DiskTileWriteRequests& requests) override;
    void erase(int mode) override;
    [[nodiscard]] uint64_t size() const override { return 0; }
};

} // namespace Orvik::Manager::Disk
