/*
 * Wraps the file system mounted at a point, so that a test overrides the few calls it watches and
 * leaves the rest to the real one. The constructor fetches the mounted file system, mount then
 * puts the wrapper in its place, and unmount puts the fetched one back.
 */
#pragma once

#include "pal/fs/RootFileSystem.h"

namespace Testing {

/// Stands in front of what is mounted at a point and passes every call on, but those that a test watches.
class ForwardingFileSystem : public PALFileSystem {
public:
    using Path = const std::string&;

    // The lookup must come before rfsMount: once the wrapper is mounted, the table would give the
    // wrapper itself, and a forwarded call would recurse without end.
    explicit ForwardingFileSystem(PALMountPoint point) : point_(point), real_(rootFs().mountedAt(point)) {}
    ~ForwardingFileSystem() override = default;

    // Passes the point on as the first argument, so the constructor of a derived class must take
    // it first.
    template <class FileSystem, class... Arguments>
    static std::shared_ptr<FileSystem> mount(PALMountPoint point, Arguments&&... arguments)
    {
        auto fileSystem = std::make_shared<FileSystem>(point, std::forward<Arguments>(arguments)...);
        rootFs().rfsMount(point, fileSystem);
        return fileSystem;
    }
    // The destructor mounts nothing. Wrappers stacked on one point come off in reverse order, as
    // each puts back what it found.
    void unmount() { rootFs().rfsMount(point_, real_); }

    std::unique_ptr<KDDir> fsOpenDir(Path path) override { return real_->fsOpenDir(path); }
    std::unique_ptr<KDFile> fsOpenFile(Path path, const char* mode) override { return real_->fsOpenFile(path, mode); }
    int fsMkdir(Path path) override { return real_->fsMkdir(path); }
    int fsMkdirAll(Path path) override { return real_->fsMkdirAll(path); }
    int fsRmdir(Path path) override { return real_->fsRmdir(path); }
    int fsRmdirAll(Path path) override { return real_->fsRmdirAll(path); }
    int fsAccess(Path path, int mode) override { return real_->fsAccess(path, mode); }
    int fsRename(Path from, Path to) override { return real_->fsRename(from, to); }
    int fsRenameNoReplace(Path from, Path to) override { return real_->fsRenameNoReplace(from, to); }
    int fsRemove(Path path) override { return real_->fsRemove(path); }
    int fsTruncate(Path path, int64_t size) override { return real_->fsTruncate(path, size); }
    int fsStat(Path path, KDStat* stat) override { return real_->fsStat(path, stat); }
    int64_t fsGetFree(Path path) override { return real_->fsGetFree(path); }
    bool fsFits(Path path) override { return real_->fsFits(path); }

private:
    PALMountPoint point_;
    std::shared_ptr<PALFileSystem> real_;
};

} // namespace Testing
