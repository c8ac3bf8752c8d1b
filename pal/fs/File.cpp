#include "pal/fs/File.h"

#include "pal/fs/RootFileSystem.h"

#include <span>

namespace {

/// A null path is no path, and fails like any other that names no mount point.
PALRootFileSystem::FileSystemAndPath lookUp(const char* path)
{
    return rootFs().lookupFileSystem(path ? path : "");
}

template <class Operation, class... Args>
auto onPath(Operation operation, const char* path, Args... args)
{
    const auto [fileSystem, innerPath] = lookUp(path);
    return (*fileSystem.*operation)(innerPath, args...);
}

int nothingToClose()
{
    kdSetError(KD_EBADF);
    return -1;
}

/// Reads or writes at the offset, and goes back to where the file stood.
template <class Transfer>
size_t transferAt(KDFile& file, int64_t offset, Transfer transfer)
{
    const int64_t position = file.fTell();
    if (position < 0 || file.fSeek(offset, KD_SEEK_SET) != 0)
        return 0;
    const size_t items = transfer();
    file.fSeek(position, KD_SEEK_SET);
    return items;
}

} // namespace

size_t KDFile::fReadAt(void* buffer, size_t size, size_t count, int64_t offset)
{
    return transferAt(*this, offset, [&] { return fRead(buffer, size, count); });
}

size_t KDFile::fReadvAt(const iovec* pieces, size_t count, int64_t offset)
{
    size_t bytes = 0;
    for (const iovec& piece : std::span(pieces, count)) {
        const size_t read = fReadAt(piece.iov_base, 1, piece.iov_len, offset + static_cast<int64_t>(bytes));
        bytes += read;
        if (read < piece.iov_len)
            break;
    }
    return bytes;
}

size_t KDFile::fWriteAt(const void* buffer, size_t size, size_t count, int64_t offset)
{
    return transferAt(*this, offset, [&] { return fWrite(buffer, size, count); });
}

KDFile* kdFopen(const char* path, const char* mode)
{
    return onPath(&PALFileSystem::fsOpenFile, path, mode).release();
}

int kdFclose(KDFile* file)
{
    return file ? std::unique_ptr<KDFile>(file)->fClose() : nothingToClose();
}

size_t kdFread(void* buffer, size_t size, size_t count, KDFile* file)
{
    return file->fRead(buffer, size, count);
}

size_t kdFreadAtVRL(void* buffer, size_t size, size_t count, int64_t offset, KDFile* file)
{
    return file->fReadAt(buffer, size, count, offset);
}

size_t kdFreadvAtVRL(const iovec* pieces, size_t count, int64_t offset, KDFile* file)
{
    return file->fReadvAt(pieces, count, offset);
}

size_t kdFwrite(const void* buffer, size_t size, size_t count, KDFile* file)
{
    return file->fWrite(buffer, size, count);
}

size_t kdFwriteAtVRL(const void* buffer, size_t size, size_t count, int64_t offset, KDFile* file)
{
    return file->fWriteAt(buffer, size, count, offset);
}

int kdGetc(KDFile* file)
{
    return file->fGetc();
}

int kdPutc(int character, KDFile* file)
{
    return file->fPutc(static_cast<char>(character));
}

char* kdFgets(char* buffer, size_t size, KDFile* file)
{
    return file->fGets(buffer, size);
}

int kdFEOF(KDFile* file)
{
    return file->fEOF();
}

int kdFerror(KDFile* file)
{
    return file->fError();
}

void kdClearerr(KDFile* file)
{
    file->fClearerr();
}

int kdFseek(KDFile* file, int64_t offset, KDfileSeekOrigin origin)
{
    return file->fSeek(offset, origin);
}

int64_t kdFtell(KDFile* file)
{
    return file->fTell();
}

int kdFflush(KDFile* file)
{
    return file->fFlush();
}

int kdFstat(KDFile* file, KDStat* stat)
{
    return file->fStat(stat);
}

KDDir* kdOpenDir(const char* path)
{
    return onPath(&PALFileSystem::fsOpenDir, path).release();
}

KDDirent* kdReadDir(KDDir* dir)
{
    return dir->dRead();
}

int kdCloseDir(KDDir* dir)
{
    return dir ? std::unique_ptr<KDDir>(dir)->dClose() : nothingToClose();
}

int kdMkdir(const char* path)
{
    return onPath(&PALFileSystem::fsMkdir, path);
}

int kdMkdirAllVRL(const char* path)
{
    return onPath(&PALFileSystem::fsMkdirAll, path);
}

int kdRmdir(const char* path)
{
    return onPath(&PALFileSystem::fsRmdir, path);
}

int kdRmdirAllVRL(const char* path)
{
    return onPath(&PALFileSystem::fsRmdirAll, path);
}

int kdRemove(const char* path)
{
    return onPath(&PALFileSystem::fsRemove, path);
}

int kdRename(const char* from, const char* to)
{
    const auto source = lookUp(from);
    const auto target = lookUp(to);
    return source.fileSystem == target.fileSystem ? source.fileSystem->fsRename(source.path, target.path) : -1;
}

int kdRenameNoReplaceVRL(const char* from, const char* to)
{
    const auto source = lookUp(from);
    const auto target = lookUp(to);
    return source.fileSystem == target.fileSystem ? source.fileSystem->fsRenameNoReplace(source.path, target.path) : -1;
}

int kdTruncate(const char* path, int64_t length)
{
    return onPath(&PALFileSystem::fsTruncate, path, length);
}

int kdAccess(const char* path, int mode)
{
    return onPath(&PALFileSystem::fsAccess, path, mode);
}

int kdStat(const char* path, KDStat* stat)
{
    return onPath(&PALFileSystem::fsStat, path, stat);
}

int64_t kdGetFree(const char* path)
{
    return onPath(&PALFileSystem::fsGetFree, path);
}

bool kdPathFitsVRL(const char* path)
{
    return onPath(&PALFileSystem::fsFits, path);
}
