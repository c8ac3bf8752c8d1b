#pragma once

#include "common/src/tiles/disk/DiskTileStorage.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvik::Manager::Disk {

/// A writable storage, followed by others that are asked in turn for the tiles still missing and are never written.
class ProxyDiskTileStorage final : public DiskTileStorage {
public:
    using Storages = std::vector<std::unique_ptr<DiskTileStorage>>;

    /// Takes at least one storage.
    explicit ProxyDiskTileStorage(Storages storages) : storages_(std::move(storages)) {}

    /// Removable storage when it is mounted, otherwise the application's data directory.
    static std::string getBestLocalStorageLocation();

    void read(const InternalTileRequests& requests) override;
    void write(const DiskTileWriteRequests& requests) override { storages_.front()->write(requests); }
    /// Every storage is asked; one that may not be changed keeps its tiles.
    void erase(int mode) override;

    /// Covers all the storages.
    [[nodiscard]] uint64_t size() const override;

private:
    Storages storages_;
};

} // namespace Orvik::Manager::Disk
