/*
 * Implements files over bare descriptors and over C streams, directory listings, the translation
 * of errno into KD codes, and a rename that refuses a taken target. The open functions return an
 * object that owns its descriptor or stream, or null with the thread's error set. The rename
 * functions set only errno: palRenameNoReplaceAt reads it to choose the next way, and reporting is
 * left to the caller. Elsewhere errno has to be translated before another call changes it.
 */
#include "pal/fs/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr mode_t FILE_PERMISSIONS = 0777;

constexpr std::pair<int, KDErrorCode> ERROR_CODES[] = {
    {EPERM, KD_EPERM},   {ENOENT, KD_ENOENT}, {EIO, KD_EIO},
    {EBADF, KD_EBADF},   {EAGAIN, KD_EAGAIN}, {ENOMEM, KD_ENOMEM},
    {EACCES, KD_EACCES}, {EBUSY, KD_EBUSY},   {EEXIST, KD_EEXIST},
    {EISDIR, KD_EISDIR}, {EINVAL, KD_EINVAL}, {EMFILE, KD_EMFILE},
    {EFBIG, KD_EFBIG},   {ENOSPC, KD_ENOSPC}, {ERANGE, KD_ERANGE},
    {ENOSYS, KD_ENOSYS}, {EILSEQ, KD_EILSEQ}, {ENAMETOOLONG, KD_ENAMETOOLONG},
};

void reportSystemError()
{
    kdSetError(palSYStoKD(errno));
}

size_t bytesIn(const iovec* pieces, size_t count)
{
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i)
        bytes += pieces[i].iov_len;
    return bytes;
}

/// Repeats a system call that a signal interrupted.
template <class Call>
auto uninterrupted(Call call)
{
    // Only a failure by EINTR is repeated; a transfer that stopped halfway is a success and comes
    // back short.
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

#ifdef RENAME_NOREPLACE
constexpr unsigned REFUSE_TAKEN_TARGET = RENAME_NOREPLACE;
#else
constexpr unsigned REFUSE_TAKEN_TARGET = 1; // The kernel's value, where the C library does not name it.
#endif

/// Where a way of renaming failed by this, the medium or the kernel lacks it, and the next way may serve.
bool isUnsupported(PalNoReplace way, int error)
{
    // EEXIST is in neither list, so a taken target ends the attempts.
    if (way == PalNoReplace::REFUSING_RENAME)
        return error == EINVAL || error == ENOSYS;
    // Media without links say so by EPERM, and a file may have all the links that it can.
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

int refusingRename(int fromDirectory, const char* from, int toDirectory, const char* to)
{
#ifdef SYS_renameat2
    return static_cast<int>(syscall(SYS_renameat2, fromDirectory, from, toDirectory, to, REFUSE_TAKEN_TARGET));
#else
    errno = ENOSYS;
    return -1;
#endif
}

int linkAndUnlink(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    // linkat fails with EEXIST where the target exists, so the test and the taking of the name are
    // one step. Until the unlink the file has both names.
    if (linkat(fromDirectory, from, toDirectory, to, 0) != 0)
        return -1;
    if (unlinkat(fromDirectory, from, 0) == 0)
        return 0;
    // The source could not be removed, so the new name is taken back. That call may change errno,
    // hence the copy.
    const int error = errno;
    unlinkat(toDirectory, to, 0);
    errno = error;
    return -1;
}

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

constexpr size_t COPY_BLOCK_BYTES = 256 * 1024;

/// Whether the file that was made has exactly the bytes that were written to it, so that no one else has written there.
bool holdsOnly(int descriptor, off_t written)
{
    struct stat now {};
    // A failed fstat counts as no: copyInto then stops, and copyIntoNewFile leaves the file where
    // it is.
    return fstat(descriptor, &now) == 0 && now.st_size == written;
}

/// Copies the whole source into the new file; fails where the source cannot be read, the file cannot take the bytes,
/// or someone else writes to the file meanwhile (EEXIST then: the name is the other's now).
int copyInto(int source, int target, off_t& written)
{
    // `written` grows with each write, also when the copy fails later, since copyIntoNewFile
    // compares it with the file's size before it deletes anything.
    std::vector<char> block(COPY_BLOCK_BYTES);
    for (;;) {
        const ssize_t read = uninterrupted([&] { return ::read(source, block.data(), block.size()); });
        if (read < 0)
            return -1;
        // Checked after each successful read, the last one included, so that a foreign write is
        // noticed before more is added and before success is reported.
        if (!holdsOnly(target, written)) {
            errno = EEXIST;
            return -1;
        }
        if (read == 0)
            return 0;
        // A write may take less than it was given: if 100,000 of 262,144 bytes went out, the next
        // round offers the other 162,144. A write of 0 bytes would repeat for ever, so it fails as
        // a full medium.
        for (ssize_t done = 0; done < read;) {
            const ssize_t wrote = uninterrupted([&] { return write(target, block.data() + done, read - done); });
            if (wrote <= 0) {
                errno = wrote == 0 ? ENOSPC : errno;
                return -1;
            }
            done += wrote;
            written += wrote;
        }
    }
}

/// Nobody can take the name once the new file has it, and the bytes go into that very file: a program that opens the
/// name meanwhile, even without asking for a new file, writes into the copy as it would into the file once renamed,
/// and no rename puts another file in the place of the one that it writes. A copy that fails deletes the file only
/// while it holds nothing but its own bytes.
int copyIntoNewFile(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    const int source = openat(fromDirectory, from, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (source < 0)
        return -1;
    struct stat status {};
    const bool known = fstat(source, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        // Worked out before close, which may change errno. A directory ends here, as it has no
        // bytes to copy.
        const int error = !known ? errno : S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(source);
        errno = error;
        return -1;
    }
    // O_EXCL fails with EEXIST if the name is taken, even by a link. The mask drops the type bits:
    // 0100644 becomes 0644, from which the umask may take more.
    const int target =
        openat(toDirectory, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, status.st_mode & 07777);
    off_t written = 0;
    int result = target < 0 ? -1 : copyInto(source, target, written);
    // The bytes must be on the medium before the source goes, or a power loss between the two
    // could cost both. If the source cannot be removed, the copy is undone below.
    if (result == 0 && (fsync(target) != 0 || unlinkat(fromDirectory, from, 0) != 0))
        result = -1;
    const int error = errno;
    // With EEXIST the name is someone else's, so nothing is deleted. Otherwise the name must still
    // lead to the file made here; `target` stays open meanwhile, so its inode number cannot have
    // passed to another file.
    if (result != 0 && target >= 0 && error != EEXIST && holdsOnly(target, written)) {
        struct stat made {};
        struct stat now {};
        if (fstat(target, &made) == 0 && fstatat(toDirectory, to, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            isSameFile(made, now))
            unlinkat(toDirectory, to, 0);
    }
    if (target >= 0)
        close(target);
    close(source);
    errno = error;
    return result;
}

int statOf(int descriptor, KDStat* stat)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return -1;
    *stat = palToKDStat(status);
    return 0;
}

int openFlags(std::string_view mode)
{
    const bool both = mode.find('+') != std::string_view::npos;
    // Tested before the plain 'r', which would open "rwb" read-only. "rwbc" creates a missing file
    // but keeps the contents of an existing one.
    if (mode.starts_with("rwb"))
        return mode.starts_with("rwbc") ? O_RDWR | O_CREAT : O_RDWR;
    if (mode.starts_with('r'))
        return both ? O_RDWR : O_RDONLY;
    // A mode that starts with neither 'r' nor 'a' truncates: "wb" gives O_WRONLY | O_CREAT |
    // O_TRUNC, while "a+" gives O_RDWR | O_CREAT | O_APPEND.
    return (both ? O_RDWR : O_WRONLY) | O_CREAT | (mode.starts_with('a') ? O_APPEND : O_TRUNC);
}

// A file without a buffer of its own: reads and writes go straight to the system, and the position
// is the descriptor's. The error and the end of file are remembered until fClearerr or fSeek.
class POSIXUnbufferedFile final : public KDFile {
public:
    explicit POSIXUnbufferedFile(int descriptor) : descriptor_(descriptor) {}
    POSIXUnbufferedFile(const POSIXUnbufferedFile&) = delete;
    POSIXUnbufferedFile& operator=(const POSIXUnbufferedFile&) = delete;

    ~POSIXUnbufferedFile() override
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }

    // The member becomes -1 first, so the destructor cannot close a number that another open has
    // been given since. close is not repeated after EINTR, because Linux has released the
    // descriptor by then.
    int fClose() override { return checked(close(std::exchange(descriptor_, -1))); }

    size_t fRead(void* buffer, size_t size, size_t count) override
    {
        return itemsIn(uninterrupted([&] { return read(descriptor_, buffer, size * count); }), size, count);
    }

    size_t fReadAt(void* buffer, size_t size, size_t count, int64_t offset) override
    {
        return itemsIn(uninterrupted([&] { return pread64(descriptor_, buffer, size * count, offset); }), size, count);
    }

    size_t fReadvAt(const iovec* pieces, size_t count, int64_t offset) override
    {
        // The system call refuses more pieces than IOV_MAX with EINVAL, so a longer list goes to
        // the base class. The size of 1 below makes the result a count of bytes.
        if (count > IOV_MAX)
            return KDFile::fReadvAt(pieces, count, offset);
        return itemsIn(uninterrupted([&] { return preadv64(descriptor_, pieces, static_cast<int>(count), offset); }), 1,
                       bytesIn(pieces, count));
    }

    size_t fWrite(const void* buffer, size_t size, size_t count) override
    {
        return itemsIn(uninterrupted([&] { return write(descriptor_, buffer, size * count); }), size, count);
    }

    size_t fWriteAt(const void* buffer, size_t size, size_t count, int64_t offset) override
    {
        return itemsIn(uninterrupted([&] { return pwrite64(descriptor_, buffer, size * count, offset); }), size, count);
    }

    int fGetc() override { return 0; }
    int fPutc(char) override { return 0; }
    char* fGets(char*, size_t) override { return nullptr; }
    int fEOF() override { return endOfFile_ ? 1 : 0; }
    int fError() override { return lastError_; }

    void fClearerr() override
    {
        lastError_ = 0;
        endOfFile_ = false;
    }

    int fSeek(int64_t offset, KDfileSeekOrigin origin) override
    {
        fClearerr();
        return checked(lseek64(descriptor_, offset, origin)) < 0 ? -1 : 0;
    }

    int64_t fTell() override { return checked(lseek64(descriptor_, 0, SEEK_CUR)); }
    int fFlush() override { return checked(fsync(descriptor_)); }
    int fStat(KDStat* stat) override { return checked(statOf(descriptor_, stat)); }

private:
    template <class Result>
    Result checked(Result result)
    {
        if (result < 0) {
            lastError_ = palSYStoKD(errno);
            kdSetError(lastError_);
        }
        return result;
    }

    size_t itemsIn(ssize_t transferred, size_t size, size_t count)
    {
        // A failure counts as 0 bytes. For 10 items of 4 bytes, a read of 22 bytes returns 5 and,
        // as 22 < 40, marks the end of file, though the position has moved by 22.
        const auto bytes = static_cast<size_t>(std::max<ssize_t>(checked(transferred), 0));
        endOfFile_ = endOfFile_ || bytes < size * count;
        return size == 0 ? 0 : bytes / size;
    }

    int descriptor_;
    int lastError_ = 0;
    bool endOfFile_ = false;
};

// A file over a C stream, which it owns. After fClose the pointer is null, so no other method may
// be called.
class POSIXBufferedFile final : public KDFile {
public:
    explicit POSIXBufferedFile(FILE* stream) : stream_(stream) {}

    int fClose() override { return palChecked(std::fclose(stream_.release())); }

    size_t fRead(void* buffer, size_t size, size_t count) override
    {
        return checked(std::fread(buffer, size, count, stream_.get()));
    }

    size_t fWrite(const void* buffer, size_t size, size_t count) override
    {
        return checked(std::fwrite(buffer, size, count, stream_.get()));
    }

    int fGetc() override { return checked(std::fgetc(stream_.get())); }
    int fPutc(char character) override { return checked(std::fputc(character, stream_.get())); }

    char* fGets(char* buffer, size_t size) override
    {
        return checked(std::fgets(buffer, static_cast<int>(std::min<size_t>(size, INT_MAX)), stream_.get()));
    }

    int fEOF() override { return std::feof(stream_.get()); }
    int fError() override { return std::ferror(stream_.get()); }
    void fClearerr() override { std::clearerr(stream_.get()); }

    int fSeek(int64_t offset, KDfileSeekOrigin origin) override
    {
        return palChecked(fseeko(stream_.get(), offset, origin));
    }

    int64_t fTell() override { return ftello(stream_.get()); }
    int fFlush() override { return palChecked(std::fflush(stream_.get())); }
    // Bytes still in the stream's buffer are not in this size until fFlush.
    int fStat(KDStat* stat) override { return palChecked(statOf(fileno(stream_.get()), stat)); }

private:
    struct Closer {
        void operator()(FILE* stream) const { std::fclose(stream); }
    };

    template <class Result>
    Result checked(Result result)
    {
        // A short read or an EOF may just be the end of the file; ferror tells a failure from
        // that.
        if (std::ferror(stream_.get()))
            reportSystemError();
        return result;
    }

    std::unique_ptr<FILE, Closer> stream_;
};

class POSIXDir final : public KDDir {
public:
    explicit POSIXDir(DIR* stream) : stream_(stream) {}

    int dClose() override { return palChecked(closedir(stream_.release())); }

    KDDirent* dRead() override
    {
        const dirent* found = readdir(stream_.get());
        if (!found)
            return nullptr;
        // The name is copied because readdir may reuse its entry. What dRead returns is valid
        // until the next dRead.
        name_ = found->d_name;
        entry_.d_name = name_.c_str();
        return &entry_;
    }

private:
    struct Closer {
        void operator()(DIR* stream) const { closedir(stream); }
    };

    std::unique_ptr<DIR, Closer> stream_;
    std::string name_;
    KDDirent entry_;
};

} // namespace

std::unique_ptr<KDFile> palOpenUnbufferedFileAt(int directory, const std::string& name, const char* mode,
                                                bool refuseLinks)
{
    // openFlags would read an empty mode as one that writes and truncates.
    if (!mode || !*mode) {
        kdSetError(KD_EINVAL);
        return nullptr;
    }
    const int flags = openFlags(mode) | O_CLOEXEC | O_LARGEFILE | (refuseLinks ? O_NOFOLLOW | O_NONBLOCK : 0);
    const int descriptor = palCheckedOpen(
        uninterrupted([&] { return openat(directory, name.c_str(), flags, FILE_PERMISSIONS); }), refuseLinks);
    if (descriptor < 0)
        return nullptr;
    // From here the object owns the descriptor, so the returns below close it.
    auto file = std::make_unique<POSIXUnbufferedFile>(descriptor);
    if (refuseLinks) {
        struct stat status {};
        // The type is asked of the open descriptor, not of the name, which may lead elsewhere by
        // now. O_NONBLOCK has then done its work and is cleared, while other flags such as
        // O_APPEND stay.
        if (palChecked(fstat(descriptor, &status)) != 0 || palRefuseSpecialFile(status) != 0 ||
            palChecked(fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK)) != 0)
            return nullptr;
    }
    return file;
}

std::unique_ptr<KDFile> palOpenBufferedFile(const std::string& realPath, const char* mode)
{
    if (FILE* stream = std::fopen(realPath.c_str(), mode))
        return std::make_unique<POSIXBufferedFile>(stream);
    reportSystemError();
    return nullptr;
}

std::unique_ptr<KDDir> palOpenDirAt(int directory, const std::string& name, bool refuseLinks)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (refuseLinks ? O_NOFOLLOW : 0);
    const int descriptor =
        palCheckedOpen(uninterrupted([&] { return openat(directory, name.c_str(), flags); }), refuseLinks);
    if (descriptor < 0)
        return nullptr;
    // On success the stream owns the descriptor; on failure it is still this function's to close,
    // after errno has been reported.
    if (DIR* stream = fdopendir(descriptor))
        return std::make_unique<POSIXDir>(stream);
    reportSystemError();
    close(descriptor);
    return nullptr;
}

int palRefuseSpecialFile(const struct stat& status)
{
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return 0;
    kdSetError(KD_EACCES);
    return -1;
}

int palSYStoKD(int systemError)
{
    for (const auto& [system, code] : ERROR_CODES) {
        if (system == systemError)
            return code;
    }
    return 0;
}

int palCheckedOpen(int result, bool refuseLinks)
{
    // A link in the place of the name, or of a directory, and a pipe that nobody reads.
    if (result < 0 && refuseLinks && (errno == ELOOP || errno == ENOTDIR || errno == ENXIO)) {
        kdSetError(KD_EACCES);
        return result;
    }
    return palChecked(result);
}

int palChecked(int result)
{
    if (result < 0)
        reportSystemError();
    return result;
}

int palRenameNoReplaceAt(int fromDirectory, const char* from, int toDirectory, const char* to, PalNoReplace way)
{
    switch (way) {
    case PalNoReplace::REFUSING_RENAME:
        return refusingRename(fromDirectory, from, toDirectory, to);
    case PalNoReplace::LINK:
        return linkAndUnlink(fromDirectory, from, toDirectory, to);
    case PalNoReplace::COPY_INTO_NEW_FILE:
        return copyIntoNewFile(fromDirectory, from, toDirectory, to);
    }
    errno = EINVAL;
    return -1;
}

int palRenameNoReplaceAt(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    // On a medium with neither the flag nor links, the first way may fail with EINVAL and the
    // second with EPERM, and the copy is made. A taken target gives EEXIST, which is returned at
    // once.
    for (const PalNoReplace way : {PalNoReplace::REFUSING_RENAME, PalNoReplace::LINK}) {
        const int result = palRenameNoReplaceAt(fromDirectory, from, toDirectory, to, way);
        if (result == 0 || !isUnsupported(way, errno))
            return result;
    }
    return palRenameNoReplaceAt(fromDirectory, from, toDirectory, to, PalNoReplace::COPY_INTO_NEW_FILE);
}

KDStat palToKDStat(const struct stat& status)
{
    // Nanoseconds stay below 1,000,000,000, which fits an int32_t.
    return {.mode = status.st_mode,
            .size = status.st_size,
            .modificationTime = status.st_mtim.tv_sec,
            .modificationNanoseconds = static_cast<int32_t>(status.st_mtim.tv_nsec)};
}
