#include "pal/fs/PosixFileSystem.h"

#include "pal/fs/PosixFiles.h"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr mode_t DIRECTORY_PERMISSIONS = 0700;

/// Another thread may create the directory between the test and the attempt.
bool assureDirectory(const char* realPath)
{
    return access(realPath, F_OK) == 0 ||
           (errno == ENOENT && (mkdir(realPath, DIRECTORY_PERMISSIONS) == 0 || errno == EEXIST));
}

} // namespace

std::string POSIXFileSystem::getRealPath(const std::string& path) const
{
    return root_.size() + path.size() > MAX_REAL_PATH_BYTES ? std::string() : root_ + path;
}

std::unique_ptr<KDFile> POSIXFileSystem::fsOpenFile(const std::string& path, const char* mode)
{
    return palOpenUnbufferedFile(getRealPath(path), mode);
}

std::unique_ptr<KDDir> POSIXFileSystem::fsOpenDir(const std::string& path)
{
    return palOpenDir(getRealPath(path));
}

int POSIXFileSystem::fsMkdir(const std::string& path)
{
    return palChecked(mkdir(getRealPath(path).c_str(), DIRECTORY_PERMISSIONS));
}

int POSIXFileSystem::fsMkdirAll(const std::string& path)
{
    const std::string real = getRealPath(path);
    if (real.empty()) {
        kdSetError(KD_ENOENT);
        return -1;
    }
    for (size_t slash = real.find('/', 1); slash != std::string::npos; slash = real.find('/', slash + 1)) {
        const std::string prefix = real.substr(0, slash);
        if (!assureDirectory(prefix.c_str()))
            return palChecked(-1);
    }
    return 0;
}

int POSIXFileSystem::fsRmdir(const std::string& path)
{
    return palChecked(rmdir(getRealPath(path).c_str()));
}

int POSIXFileSystem::fsRmdirAll(const std::string& path)
{
    // With a '/' after its name, even lstat follows a link.
    const std::string bare = path.substr(0, path.find_last_not_of('/') + 1);
    struct stat status {};
    if (palChecked(lstat(getRealPath(bare).c_str(), &status)) != 0)
        return -1;
    if (!S_ISDIR(status.st_mode))
        return fsRemove(bare);
    return removeEntries(bare) == 0 ? fsRmdir(bare) : -1;
}

int POSIXFileSystem::removeEntries(const std::string& directory)
{
    const std::unique_ptr<KDDir> dir = fsOpenDir(directory);
    if (!dir)
        return -1;
    while (const KDDirent* entry = dir->dRead()) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && fsRmdirAll(directory + '/' + entry->d_name) != 0)
            return -1;
    }
    return 0;
}

int POSIXFileSystem::fsAccess(const std::string& path, int mode)
{
    return palChecked(access(getRealPath(path).c_str(), mode));
}

int POSIXFileSystem::fsRename(const std::string& from, const std::string& to)
{
    return palChecked(std::rename(getRealPath(from).c_str(), getRealPath(to).c_str()));
}

int POSIXFileSystem::fsRemove(const std::string& path)
{
    return palChecked(std::remove(getRealPath(path).c_str()));
}

int POSIXFileSystem::fsTruncate(const std::string& path, int64_t length)
{
    return palChecked(truncate(getRealPath(path).c_str(), length));
}

int POSIXFileSystem::fsStat(const std::string& path, KDStat* stat)
{
    struct stat status {};
    if (palChecked(::stat(getRealPath(path).c_str(), &status)) != 0)
        return -1;
    *stat = palToKDStat(status);
    return 0;
}

int64_t POSIXFileSystem::fsGetFree(const std::string& path)
{
    struct statfs medium {};
    if (statfs(getRealPath(path).c_str(), &medium) != 0)
        return -1;
    return static_cast<int64_t>(medium.f_bsize) * static_cast<int64_t>(medium.f_bfree);
}
