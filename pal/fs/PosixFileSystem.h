#pragma once

#include "pal/fs/RootFileSystem.h"

#include <optional>

/// A real directory, with unbuffered files. Paths are appended to the root as they are, ".." included: the tile cache
/// reaches another application's directory that way, and names from outside are checked by their callers.
class POSIXFileSystem : public PALFileSystem {
public:
    static constexpr size_t MAX_REAL_PATH_BYTES = 255;

    /// Whether links below the root are followed. Where other applications can write, they are not: no link, however
    /// deep in a path, then leads an operation out to a private file, and what is neither a regular file nor a
    /// directory (a link, a pipe, a device) cannot be opened, examined, checked or moved, only removed. The root
    /// itself comes from Java and may be a link.
    enum class Links { FOLLOW, REFUSE };

    /// Removable and shared storage are open to other applications.
    static Links linksAt(PALMountPoint point);

    explicit POSIXFileSystem(std::string root, Links links = Links::FOLLOW) : root_(std::move(root)), links_(links) {}

    /// Creates whatever is missing of the root.
    bool fsAssureRootExists() { return fsMkdirAll("/") == 0; }

    std::unique_ptr<KDFile> fsOpenFile(const std::string& path, const char* mode) override;
    std::unique_ptr<KDDir> fsOpenDir(const std::string& path) override;
    int fsMkdir(const std::string& path) override;
    int fsMkdirAll(const std::string& path) override;
    int fsRmdir(const std::string& path) override;
    int fsRmdirAll(const std::string& path) override;
    int fsAccess(const std::string& path, int mode) override;
    int fsRename(const std::string& from, const std::string& to) override;
    int fsRenameNoReplace(const std::string& from, const std::string& to) override;
    int fsRemove(const std::string& path) override;
    int fsTruncate(const std::string& path, int64_t length) override;
    int fsStat(const std::string& path, KDStat* stat) override;
    int64_t fsGetFree(const std::string& path) override;
    bool fsFits(const std::string& path) override { return !getRealPath(path).empty(); }

    /// Empty when it would be too long, so that the operation fails as for a missing file.
    [[nodiscard]] std::string getRealPath(const std::string& path) const;

private:
    class Place;

    /// Where an operation on the path acts; empty, with the thread's error set, when a directory on the way is missing
    /// or refused. With `createDirectories`, missing ones are made, up to the last '/'.
    [[nodiscard]] std::optional<Place> placeOf(const std::string& path, bool createDirectories = false) const;

    /// A rename of a plain file by the given call, which takes each end as a directory and a name in it.
    int renameWith(int (*rename)(int, const char*, int, const char*), const std::string& from, const std::string& to);

    int removeEntries(const std::string& directory);

    std::string root_;
    Links links_;
};
