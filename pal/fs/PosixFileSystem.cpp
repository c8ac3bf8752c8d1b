/*
 * Carries out file operations below one real directory, on paths that are appended to that root.
 * Most operations have placeOf turn the path into a name in a directory, then make a system call
 * on that pair, so the same code serves both link policies. Where links are refused, the directory
 * is a descriptor reached by opening one level after another. Failures go through palChecked or
 * palCheckedOpen, which must read errno before another call changes it.
 */
#include "pal/fs/PosixFileSystem.h"

#include "pal/fs/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

constexpr mode_t DIRECTORY_PERMISSIONS = 0700;
constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

/// Another thread may create the directory between the test and the attempt.
bool assureDirectory(const char* realPath)
{
    return access(realPath, F_OK) == 0 ||
           (errno == ENOENT && (mkdir(realPath, DIRECTORY_PERMISSIONS) == 0 || errno == EEXIST));
}

/// Creates the directories of a real path up to its last '/' before `end`.
int assureDirectories(const std::string& real, size_t end)
{
    // The search starts at 1 to pass over the leading '/'. With `npos` as the end, "/a/b/c" makes
    // "/a" and "/a/b" but not "c", while "/a/b/c/" makes "c" as well.
    for (size_t slash = real.find('/', 1); slash < end; slash = real.find('/', slash + 1)) {
        if (!assureDirectory(real.substr(0, slash).c_str()))
            return palChecked(-1);
    }
    return 0;
}

/// The path without the slashes at its end, with which even an lstat would follow a link.
std::string_view bare(std::string_view path)
{
    // For "/" or an empty path find_last_not_of gives npos, and adding 1 wraps it to 0, so the
    // result is empty.
    return path.substr(0, path.find_last_not_of('/') + 1);
}

/// Owns an open descriptor; AT_FDCWD, which stands for a full path, is not closed.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    ~Descriptor()
    {
        // AT_FDCWD is negative, as is the -1 of a failed open or a moved-from object, so one test
        // covers them.
        if (descriptor_ >= 0)
            close(descriptor_);
    }

    [[nodiscard]] int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

/// An entry named in an open directory. Where links are followed the directory is the working one and the name the
/// whole real path, so that each operation is the plain system call.
class POSIXFileSystem::Place {
public:
    Place(Descriptor directory, std::string name, bool refusesLinks)
        : directory_(std::move(directory))
        , name_(std::move(name))
        , refusesLinks_(refusesLinks)
    {}

    [[nodiscard]] int directory() const { return directory_.get(); }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const char* cName() const { return name_.c_str(); }
    [[nodiscard]] bool refusesLinks() const { return refusesLinks_; }

    /// Describes the entry itself, never what a link names.
    int lstat(struct stat& status) const
    {
        return palChecked(fstatat(directory(), cName(), &status, AT_SYMLINK_NOFOLLOW));
    }

    /// Describes the entry, refusing it where links are refused and it is neither a file nor a directory.
    int examine(struct stat& status) const
    {
        if (!refusesLinks_)
            return palChecked(fstatat(directory(), cName(), &status, 0));
        return lstat(status) == 0 ? palRefuseSpecialFile(status) : -1;
    }

    /// Where links are refused, only a file or a directory passes.
    [[nodiscard]] bool isPlain() const
    {
        struct stat status {};
        return !refusesLinks_ || examine(status) == 0;
    }

private:
    Descriptor directory_;
    std::string name_;
    bool refusesLinks_;
};

POSIXFileSystem::Links POSIXFileSystem::linksAt(PALMountPoint point)
{
    return point == PALMountPoint::REMOVABLE || point == PALMountPoint::SHARED ? Links::REFUSE : Links::FOLLOW;
}

std::string POSIXFileSystem::getRealPath(const std::string& path) const
{
    // The sum leaves out the terminating zero: a root of 20 bytes and a path of 235 just fit. No
    // '/' is put in between, so the path brings its own.
    return root_.size() + path.size() > MAX_REAL_PATH_BYTES ? std::string() : root_ + path;
}

std::optional<POSIXFileSystem::Place> POSIXFileSystem::placeOf(const std::string& path, bool createDirectories) const
{
    const std::string real = getRealPath(path);
    if (real.empty()) {
        kdSetError(KD_ENOENT);
        return std::nullopt;
    }
    // With `createDirectories` the slash at the end stays, so "/a/b/" has "b" opened or made as a
    // directory and leaves an empty name, whereas "/a/b" stops at "a".
    const std::string_view entry = createDirectories ? std::string_view(path) : bare(path);
    // An empty entry is the root itself, which is reached by its full path because it may be a
    // link.
    if (links_ == Links::FOLLOW || entry.empty())
        return Place(Descriptor(AT_FDCWD), real, false);

    // Each directory is opened inside the one before, so that none can be swapped for a link on the way.
    Descriptor directory(palChecked(open(root_.c_str(), DIRECTORY_FLAGS)));
    // For "/a/b/c" `last` is 4: the loop opens "a" (start 0, end 2) and "b" (start 2, end 4), and
    // "c" remains as the name. The character at `start` is taken for a slash, so a path has to
    // begin with one.
    const size_t last = entry.rfind('/');
    for (size_t start = 0; directory.get() >= 0 && start < last;) {
        const size_t end = entry.find('/', start + 1);
        const std::string name(entry.substr(start + 1, std::min(end, last) - start - 1));
        start = end;
        if (name.empty())
            continue;
        const auto openNext = [&] { return openat(directory.get(), name.c_str(), DIRECTORY_FLAGS | O_NOFOLLOW); };
        int next = openNext();
        if (next < 0 && errno == ENOENT && createDirectories &&
            (mkdirat(directory.get(), name.c_str(), DIRECTORY_PERMISSIONS) == 0 || errno == EEXIST))
            next = openNext();
        // The parent is closed only after the child has been opened from it. A failed open stores
        // -1, which ends the loop with the error already set.
        directory = Descriptor(palCheckedOpen(next, true));
    }
    if (directory.get() < 0)
        return std::nullopt;
    return Place(std::move(directory), std::string(entry.substr(last + 1)), true);
}

std::unique_ptr<KDFile> POSIXFileSystem::fsOpenFile(const std::string& path, const char* mode)
{
    const auto place = placeOf(path);
    return place ? palOpenUnbufferedFileAt(place->directory(), place->name(), mode, place->refusesLinks()) : nullptr;
}

std::unique_ptr<KDDir> POSIXFileSystem::fsOpenDir(const std::string& path)
{
    const auto place = placeOf(path);
    return place ? palOpenDirAt(place->directory(), place->name(), place->refusesLinks()) : nullptr;
}

int POSIXFileSystem::fsMkdir(const std::string& path)
{
    const auto place = placeOf(path);
    return place ? palChecked(mkdirat(place->directory(), place->cName(), DIRECTORY_PERMISSIONS)) : -1;
}

int POSIXFileSystem::fsMkdirAll(const std::string& path)
{
    const std::string real = getRealPath(path);
    // Without this test assureDirectories would find no slash in the empty string and report
    // success.
    if (real.empty()) {
        kdSetError(KD_ENOENT);
        return -1;
    }
    // Either way the last name is made only if a '/' follows it. Where links are refused, a root
    // "/r/s" and a path "/a/" have "/r" and "/r/s" made by the real path, then "a" by placeOf.
    if (links_ == Links::FOLLOW)
        return assureDirectories(real, std::string::npos);
    // The root may be missing, and is Java's to choose; below it, nothing is made through a link.
    return assureDirectories(real, root_.size() + 1) == 0 && placeOf(path, true) ? 0 : -1;
}

int POSIXFileSystem::fsRmdir(const std::string& path)
{
    const auto place = placeOf(path);
    return place ? palChecked(unlinkat(place->directory(), place->cName(), AT_REMOVEDIR)) : -1;
}

int POSIXFileSystem::fsRmdirAll(const std::string& path)
{
    const std::string entry(bare(path));
    const auto place = placeOf(entry);
    struct stat status {};
    // lstat does not follow a link, so a link to a directory is removed as a link and its target's
    // contents stay.
    if (!place || place->lstat(status) != 0)
        return -1;
    if (!S_ISDIR(status.st_mode))
        return fsRemove(entry);
    // The system removes only an empty directory, so the entries go first.
    return removeEntries(entry) == 0 ? fsRmdir(entry) : -1;
}

int POSIXFileSystem::removeEntries(const std::string& directory)
{
    const std::unique_ptr<KDDir> dir = fsOpenDir(directory);
    if (!dir)
        return -1;
    while (const KDDirent* entry = dir->dRead()) {
        const std::string_view name = entry->d_name;
        // Following ".." would lead out of the directory being deleted. Each level of the
        // recursion keeps its own directory stream open.
        if (name != "." && name != ".." && fsRmdirAll(directory + '/' + entry->d_name) != 0)
            return -1;
    }
    return 0;
}

int POSIXFileSystem::fsAccess(const std::string& path, int mode)
{
    const auto place = placeOf(path);
    if (!place || !place->isPlain())
        return -1;
    return palChecked(faccessat(place->directory(), place->cName(), mode, 0));
}

int POSIXFileSystem::fsRename(const std::string& from, const std::string& to)
{
    return renameWith(renameat, from, to);
}

int POSIXFileSystem::fsRenameNoReplace(const std::string& from, const std::string& to)
{
    return renameWith(palRenameNoReplaceAt, from, to);
}

int POSIXFileSystem::renameWith(int (*rename)(int, const char*, int, const char*), const std::string& from,
                                const std::string& to)
{
    const auto source = placeOf(from);
    const auto target = placeOf(to);
    // Only the source is examined: a rename acts on the target's name and does not follow a link
    // there.
    if (!source || !target || !source->isPlain())
        return -1;
    return palChecked(rename(source->directory(), source->cName(), target->directory(), target->cName()));
}

int POSIXFileSystem::fsRemove(const std::string& path)
{
    const auto place = placeOf(path);
    if (!place)
        return -1;
    if (unlinkat(place->directory(), place->cName(), 0) == 0)
        return 0;
    // Linux answers EISDIR for a directory, which is then removed if it is empty. Otherwise errno
    // still holds the first failure for palChecked.
    return palChecked(errno == EISDIR ? unlinkat(place->directory(), place->cName(), AT_REMOVEDIR) : -1);
}

int POSIXFileSystem::fsTruncate(const std::string& path, int64_t length)
{
    const auto place = placeOf(path);
    if (!place)
        return -1;
    if (!place->refusesLinks())
        return palChecked(truncate(place->cName(), length));
    // O_NONBLOCK makes the open of a pipe without a reader fail with ENXIO instead of waiting. The
    // type is checked on the descriptor, so the file examined is the one that is cut.
    const Descriptor file(palCheckedOpen(
        openat(place->directory(), place->cName(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK), true));
    struct stat status {};
    if (file.get() < 0 || palChecked(fstat(file.get(), &status)) != 0 || palRefuseSpecialFile(status) != 0)
        return -1;
    return palChecked(ftruncate(file.get(), length));
}

int POSIXFileSystem::fsStat(const std::string& path, KDStat* stat)
{
    const auto place = placeOf(path);
    struct stat status {};
    if (!place || place->examine(status) != 0)
        return -1;
    *stat = palToKDStat(status);
    return 0;
}

int64_t POSIXFileSystem::fsGetFree(const std::string& path)
{
    struct statfs medium {};
    if (statfs(getRealPath(path).c_str(), &medium) != 0)
        return -1;
    // Both factors are widened first: 2,000,000 free blocks of 4096 bytes make 8,192,000,000,
    // beyond 32 bits.
    return static_cast<int64_t>(medium.f_bsize) * static_cast<int64_t>(medium.f_bfree);
}
