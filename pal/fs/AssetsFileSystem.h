#pragma once

#include "pal/fs/PosixFileSystem.h"

#include <functional>
#include <optional>

/// The assets that lie uncompressed inside the application package, each read as a window on the package file.
/// They are found by file name alone and cannot be listed or changed.
class AssetsFileSystem final : public POSIXFileSystem {
public:
    struct Extent {
        int64_t offset;
        int64_t length;
    };

    /// Tells where the asset of that name lies. Called on the thread that opens it.
    using Locator = std::function<std::optional<Extent>(const std::string& name)>;

    AssetsFileSystem(std::string packageFile, Locator locate);

    std::unique_ptr<KDFile> fsOpenFile(const std::string& path, const char* mode) override;

    std::unique_ptr<KDDir> fsOpenDir(const std::string&) override { return nullptr; }
    int fsMkdir(const std::string&) override { return -1; }
    int fsMkdirAll(const std::string&) override { return -1; }
    int fsRmdir(const std::string&) override { return -1; }
    int fsRmdirAll(const std::string&) override { return -1; }
    int fsAccess(const std::string&, int) override { return -1; }
    int fsRename(const std::string&, const std::string&) override { return -1; }
    int fsRenameNoReplace(const std::string&, const std::string&) override { return -1; }
    int fsRemove(const std::string&) override { return -1; }
    int fsTruncate(const std::string&, int64_t) override { return -1; }
    int fsStat(const std::string&, KDStat*) override { return -1; }

private:
    Locator locate_;
};
