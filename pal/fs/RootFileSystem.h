#pragma once

#include "pal/fs/FileSystem.h"

#include <array>
#include <mutex>
#include <string_view>

/// The numbers are those that Java's getRootForFileSystem takes.
enum class PALMountPoint { NONE = 0, ASSETS = 1, DATA = 2, TEMP = 3, REMOVABLE = 4, NATIVE = 5, SHARED = 6 };

/// The mount table. An operation that is under way on a worker keeps its file system alive through an unmount.
class PALRootFileSystem {
public:
    struct MountPointAndPath {
        PALMountPoint mountPoint;
        std::string_view path;
    };

    struct FileSystemAndPath {
        std::shared_ptr<PALFileSystem> fileSystem; ///< Never null: where nothing is mounted, one that always fails.
        std::string path;
    };

    PALRootFileSystem();

    static MountPointAndPath getMountPointAndPath(std::string_view path);
    [[nodiscard]] FileSystemAndPath lookupFileSystem(std::string_view path) const;

    /// Null when nothing is mounted there.
    [[nodiscard]] std::shared_ptr<PALFileSystem> mountedAt(PALMountPoint point) const;

    void rfsMount(PALMountPoint point, std::shared_ptr<PALFileSystem> fileSystem);
    void rfsUmount(PALMountPoint point);

    /// Unmounts everything.
    void initMountPoints();

private:
    const std::shared_ptr<PALFileSystem> errorFileSystem_;
    mutable std::mutex mutex_;
    std::array<std::shared_ptr<PALFileSystem>, static_cast<size_t>(PALMountPoint::SHARED) + 1> mounts_;
};

PALRootFileSystem& rootFs();
