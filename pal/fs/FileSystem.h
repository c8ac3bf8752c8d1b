#pragma once

#include "pal/fs/File.h"

#include <string>

/// An open file. It keeps working after its mount point is gone; destroying it closes it.
class KDFile {
public:
    virtual ~KDFile() = default;

    virtual int fClose() = 0;
    virtual size_t fRead(void* buffer, size_t size, size_t count) = 0;
    virtual size_t fWrite(const void* buffer, size_t size, size_t count) = 0;
    virtual int fGetc() = 0;
    virtual int fPutc(char character) = 0;
    virtual char* fGets(char* buffer, size_t size) = 0;
    virtual int fEOF() = 0;
    virtual int fError() = 0;
    virtual void fClearerr() = 0;
    virtual int fSeek(int64_t offset, KDfileSeekOrigin origin) = 0;
    virtual int64_t fTell() = 0;
    virtual int fFlush() = 0;
    virtual int fStat(KDStat* stat) = 0;

    /// Reads as fRead does, from the offset, and leaves the position where it was. A file that cannot read in place
    /// seeks there and back, which clears its end-of-file flag as any seek does.
    virtual size_t fReadAt(void* buffer, size_t size, size_t count, int64_t offset);

    /// Fills the pieces in order from the offset, and gives the bytes read. Made of fReadAt where not overridden.
    virtual size_t fReadvAt(const iovec* pieces, size_t count, int64_t offset);

    /// Writes as fWrite does, at the offset, and leaves the position where it was; made of fTell, fSeek and fWrite
    /// where not overridden.
    virtual size_t fWriteAt(const void* buffer, size_t size, size_t count, int64_t offset);
};

/// Passes every operation to a file that it owns: the base of files that change only a few of them. A read or a write
/// at an offset is not passed on but made of its own fTell, fSeek, fRead and fWrite, so that it follows whatever they
/// change.
class ForwardingFile : public KDFile {
public:
    explicit ForwardingFile(std::unique_ptr<KDFile> file) : file_(std::move(file)) {}

    int fClose() override { return file_->fClose(); }
    size_t fRead(void* buffer, size_t size, size_t count) override { return file_->fRead(buffer, size, count); }
    size_t fWrite(const void* buffer, size_t size, size_t count) override { return file_->fWrite(buffer, size, count); }
    int fGetc() override { return file_->fGetc(); }
    int fPutc(char character) override { return file_->fPutc(character); }
    char* fGets(char* buffer, size_t size) override { return file_->fGets(buffer, size); }
    int fEOF() override { return file_->fEOF(); }
    int fError() override { return file_->fError(); }
    void fClearerr() override { file_->fClearerr(); }
    int fSeek(int64_t offset, KDfileSeekOrigin origin) override { return file_->fSeek(offset, origin); }
    int64_t fTell() override { return file_->fTell(); }
    int fFlush() override { return file_->fFlush(); }
    int fStat(KDStat* stat) override { return file_->fStat(stat); }

private:
    std::unique_ptr<KDFile> file_;
};

/// An open directory; destroying it closes it.
class KDDir {
public:
    virtual ~KDDir() = default;

    virtual int dClose() = 0;
    virtual KDDirent* dRead() = 0;
};

/// What stands behind a mount point. Paths are relative to it: empty, or beginning with '/'.
/// Called from any thread.
class PALFileSystem {
public:
    virtual ~PALFileSystem() = default;

    virtual std::unique_ptr<KDFile> fsOpenFile(const std::string& path, const char* mode) = 0;
    virtual std::unique_ptr<KDDir> fsOpenDir(const std::string& path) = 0;
    virtual int fsMkdir(const std::string& path) = 0;
    virtual int fsMkdirAll(const std::string& path) = 0;
    virtual int fsRmdir(const std::string& path) = 0;
    virtual int fsRmdirAll(const std::string& path) = 0;
    virtual int fsAccess(const std::string& path, int mode) = 0;
    virtual int fsRename(const std::string& from, const std::string& to) = 0;
    /// Fails with KD_EEXIST where the target's name is taken, whenever it was taken.
    virtual int fsRenameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual int fsRemove(const std::string& path) = 0;
    virtual int fsTruncate(const std::string& path, int64_t length) = 0;
    virtual int fsStat(const std::string& path, KDStat* stat) = 0;
    virtual int64_t fsGetFree(const std::string& path) = 0;
    /// Whether the path is short enough to be made and found.
    virtual bool fsFits(const std::string& path) = 0;
};
