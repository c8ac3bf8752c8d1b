#pragma once

#include "common/src/tiles/disk/DiskTileStorage.h"

#include <memory>
#include <string>

namespace Orvik::Manager::Disk {

namespace Core {
class AbstractDiskTileStorage;
} // namespace Core

/// The block-chain cache of one language and scale. With a language that is not a plain directory name it finds,
/// writes and erases nothing.
class SmartDiskTileStorage final : public DiskTileStorage {
public:
    enum class Access { READ_WRITE, READ_ONLY };

    SmartDiskTileStorage(const std::string& root, int scale, const std::string& language,
                         Access access = Access::READ_WRITE);
    ~SmartDiskTileStorage() override;

    static std::string getCachePath(const std::string& root, int scale, const std::string& language);

    void read(const InternalTileRequests& requests) override;
    void write(const DiskTileWriteRequests& requests) override;
    void erase(int mode) override;
    [[nodiscard]] uint64_t size() const override;

private:
    void init();

    std::string cachePath_;
    Access access_;
    /// Null when the language was refused.
    std::unique_ptr<Core::AbstractDiskTileStorage> storage_;
};

} // namespace Orvik::Manager::Disk
