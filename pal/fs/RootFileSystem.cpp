#include "pal/fs/RootFileSystem.h"

#include "pal/core/Immortal.h"

namespace {

constexpr std::pair<std::string_view, PALMountPoint> PREFIXES[] = {
    {"/res", PALMountPoint::ASSETS},    {"/dat", PALMountPoint::DATA},   {"/tmp", PALMountPoint::TEMP},
    {"/rem", PALMountPoint::REMOVABLE}, {"/nat", PALMountPoint::NATIVE}, {"/sha", PALMountPoint::SHARED},
};

/// Stands wherever nothing is mounted.
class ErrorFileSystem final : public PALFileSystem {
public:
    std::unique_ptr<KDFile> fsOpenFile(const std::string&, const char*) override { return failOpen(); }
    std::unique_ptr<KDDir> fsOpenDir(const std::string&) override { return failOpen(); }
    int fsMkdir(const std::string&) override { return fail(); }
    int fsMkdirAll(const std::string&) override { return fail(); }
    int fsRmdir(const std::string&) override { return fail(); }
    int fsRmdirAll(const std::string&) override { return fail(); }
    int fsAccess(const std::string&, int) override { return fail(); }
    int fsRename(const std::string&, const std::string&) override { return fail(); }
    int fsRenameNoReplace(const std::string&, const std::string&) override { return fail(); }
    int fsRemove(const std::string&) override { return fail(); }
    int fsTruncate(const std::string&, int64_t) override { return fail(); }
    int fsStat(const std::string&, KDStat*) override { return fail(); }
    int64_t fsGetFree(const std::string&) override { return fail(); }
    bool fsFits(const std::string&) override { return false; }

private:
    static std::nullptr_t failOpen()
    {
        kdSetError(KD_ENOENT);
        return nullptr;
    }

    static int fail()
    {
        kdSetError(KD_EIO);
        return -1;
    }
};

} // namespace

PALRootFileSystem::PALRootFileSystem() : errorFileSystem_(std::make_shared<ErrorFileSystem>()) {}

PALRootFileSystem::MountPointAndPath PALRootFileSystem::getMountPointAndPath(std::string_view path)
{
    for (const auto& [prefix, point] : PREFIXES) {
        if (path.starts_with(prefix))
            return {point, path.substr(std::min(path.find('/', 1), path.size()))};
    }
    return {PALMountPoint::NONE, path};
}

PALRootFileSystem::FileSystemAndPath PALRootFileSystem::lookupFileSystem(std::string_view path) const
{
    const auto [point, innerPath] = getMountPointAndPath(path);
    const std::shared_ptr<PALFileSystem> mounted = mountedAt(point);
    return {mounted ? mounted : errorFileSystem_, std::string(innerPath)};
}

std::shared_ptr<PALFileSystem> PALRootFileSystem::mountedAt(PALMountPoint point) const
{
    const std::lock_guard lock(mutex_);
    return mounts_[static_cast<size_t>(point)];
}

void PALRootFileSystem::rfsMount(PALMountPoint point, std::shared_ptr<PALFileSystem> fileSystem)
{
    const std::lock_guard lock(mutex_);
    mounts_[static_cast<size_t>(point)].swap(fileSystem);
}

void PALRootFileSystem::rfsUmount(PALMountPoint point)
{
    rfsMount(point, nullptr);
}

void PALRootFileSystem::initMountPoints()
{
    const std::lock_guard lock(mutex_);
    mounts_ = {};
}

PALRootFileSystem& rootFs()
{
    return Pal::immortal<PALRootFileSystem>();
}
