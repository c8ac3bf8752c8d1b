#pragma once

#include "common/src/tiles/disk/DiskTileStorage.h"
#include "common/src/tiles/disk/JavaTileData.h"

#include <string>

namespace Orvik::Manager::Disk {

/// The cache of the tile-storage service, reached through its Java client. Constructed on the main thread, and then
/// used, only if it has started, on a thread that is attached to the Java VM.
class ServiceDiskTileStorage final : public DiskTileStorage {
public:
    ServiceDiskTileStorage(int scale, const std::string& language);
    ~ServiceDiskTileStorage() override;

    [[nodiscard]] bool isStarted() const { return started_; }

    /// A request that the service does not answer has failed.
    void read(const InternalTileRequests& requests) override;
    void write(const DiskTileWriteRequests& requests) override;
    void erase(int mode) override;
    [[nodiscard]] uint64_t size() const override;

private:
    JavaTileData tileData_;
    Jni::GlobalRef<> client_;
    bool started_;
};

} // namespace Orvik::Manager::Disk
