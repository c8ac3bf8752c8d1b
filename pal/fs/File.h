#pragma once

#include "pal/core/Types.h"

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// The OpenKODE file API. Paths are virtual: their first four characters choose a mount point ("/res" the assets,
// "/dat" application data, "/tmp" the cache, "/rem" removable and "/sha" shared storage). A call that fails gives -1
// or null and leaves a code for kdGetError. Any thread may call; an open file belongs to one thread at a time.
// Other applications can write removable and shared storage, so below their roots no link is followed and only
// regular files and directories are used: anything else fails with KD_EACCES, except that it can be removed.

class KDDir;
class KDFile;

enum KDfileSeekOrigin : int { KD_SEEK_SET = 0, KD_SEEK_CUR = 1, KD_SEEK_END = 2 };

/// Modes of kdAccess.
inline constexpr int KD_F_OK = 0;
inline constexpr int KD_X_OK = 1;
inline constexpr int KD_W_OK = 2;
inline constexpr int KD_R_OK = 4;

struct KDStat {
    static constexpr uint32_t DIRECTORY_BIT = 0x4000;
    static constexpr uint32_t TYPE_BITS = 0xF000;
    static constexpr uint32_t REGULAR_FILE_TYPE = 0x8000;

    uint32_t mode = 0; ///< The POSIX mode bits.
    int64_t size = 0;
    int64_t modificationTime = 0;        ///< Seconds since the epoch.
    int32_t modificationNanoseconds = 0; ///< Within that second, where the medium keeps it.

    [[nodiscard]] bool isDirectory() const { return (mode & DIRECTORY_BIT) != 0; }
    /// Neither a directory nor a pipe, a socket or a device.
    [[nodiscard]] bool isRegularFile() const { return (mode & TYPE_BITS) == REGULAR_FILE_TYPE; }
};

struct KDDirent {
    const char* d_name = nullptr; ///< Valid until the directory is read again or closed.
};

/// Beside the C modes: "rwb" reads and writes an existing file, "rwbc" also creates it, and "rw" only reads.
KDFile* kdFopen(const char* path, const char* mode);
int kdFclose(KDFile* file);
size_t kdFread(void* buffer, size_t size, size_t count, KDFile* file);
size_t kdFwrite(const void* buffer, size_t size, size_t count, KDFile* file);

/// Writes as kdFwrite does at that offset, and leaves the file's position where it was: one system call where a seek
/// and a write would take two.
size_t kdFwriteAtVRL(const void* buffer, size_t size, size_t count, int64_t offset, KDFile* file);

/// Reads as kdFread does from that offset, and leaves the file's position where it was: for a file that is read in
/// places, one system call where a seek and a read would take two.
size_t kdFreadAtVRL(void* buffer, size_t size, size_t count, int64_t offset, KDFile* file);

/// Fills the pieces, in order, from the bytes that begin at the offset, and leaves the position where it was. Gives the
/// number of bytes read, which is short only at the end of the file or after an error.
size_t kdFreadvAtVRL(const iovec* pieces, size_t count, int64_t offset, KDFile* file);

/// These three work on assets only; on other files they do nothing and give 0.
int kdGetc(KDFile* file);
int kdPutc(int character, KDFile* file);
char* kdFgets(char* buffer, size_t size, KDFile* file);

int kdFEOF(KDFile* file);
int kdFerror(KDFile* file);
void kdClearerr(KDFile* file);
int kdFseek(KDFile* file, int64_t offset, KDfileSeekOrigin origin);
int64_t kdFtell(KDFile* file);

/// Waits until the data is on the medium.
int kdFflush(KDFile* file);
int kdFstat(KDFile* file, KDStat* stat);

KDDir* kdOpenDir(const char* path);

/// Null at the end. "." and ".." are among the entries.
KDDirent* kdReadDir(KDDir* dir);
int kdCloseDir(KDDir* dir);

int kdMkdir(const char* path);

/// Creates every directory up to the last '/': a file's parents, or a directory whose path ends in '/'.
int kdMkdirAllVRL(const char* path);
int kdRmdir(const char* path);

/// Removes a file, or a directory with all that is in it. Symbolic links are removed, never followed.
int kdRmdirAllVRL(const char* path);
int kdRemove(const char* path);

/// Replaces an existing target. Fails, without an error code, between two mount points.
int kdRename(const char* from, const char* to);

/// Renames as kdRename does, but never replaces anything: where the target's name is taken, even a moment before, it
/// fails with KD_EEXIST and both stay as they are. Where the medium has neither such a rename nor links, the bytes are
/// copied into a new file of the target's name, which holds only part of them until the call returns.
int kdRenameNoReplaceVRL(const char* from, const char* to);
int kdTruncate(const char* path, int64_t length);
int kdAccess(const char* path, int mode);
int kdStat(const char* path, KDStat* stat);

/// Free bytes on the medium that holds the path, or -1.
int64_t kdGetFree(const char* path);

/// Whether the path is short enough for its mount point. A longer one can be neither made nor found: every operation on
/// it fails as on a missing file.
bool kdPathFitsVRL(const char* path);

struct KDCloser {
    void operator()(KDFile* file) const { kdFclose(file); }
    void operator()(KDDir* dir) const { kdCloseDir(dir); }
};

using KDFilePtr = std::unique_ptr<KDFile, KDCloser>;
using KDDirPtr = std::unique_ptr<KDDir, KDCloser>;
