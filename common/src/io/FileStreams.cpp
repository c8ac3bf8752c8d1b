/*
 * Implements the file streams over the kd file calls. The reader tracks its own position and size,
 * so tell() and available() make no system call; the writer remembers any failure until close()
 * reports it.
 */
#include "common/src/io/FileStreams.h"

namespace IO {

bool FileInputStream::init(const char* path)
{
    file_.reset(kdFopen(path, "rb"));
    KDStat stat;
    if (!file_ || kdFstat(file_.get(), &stat) != 0 || stat.isDirectory())
        return false;

    // An asset's stat describes the whole package, so the size is measured.
    seek(0, KD_SEEK_END);
    // A seek from the end takes its position from kdFtell(), which here is the file's length.
    size_ = position_;
    seek(0, KD_SEEK_SET);
    return true;
}

int FileInputStream::read(void* buffer, int size)
{
    if (size <= 0)
        return 0;
    const int count = static_cast<int>(kdFread(buffer, 1, static_cast<size_t>(size), file_.get()));
    position_ += count;
    // The end of the file and a failing medium both give a short count; kdFerror() tells them
    // apart, and an earlier error is kept.
    if (count != size) {
        readError_ = readError_ || kdFerror(file_.get()) != 0;
        failRead(buffer, size);
    }
    return count;
}

void FileInputStream::seek(int64_t offset, KDfileSeekOrigin origin)
{
    // An absolute seek that succeeds sets the position itself, without asking the system for it.
    if (kdFseek(file_.get(), offset, origin) == 0 && origin == KD_SEEK_SET)
        position_ = offset;
    else
        position_ = kdFtell(file_.get());
}

bool FileOutputStream::init(const char* path)
{
    file_.reset(kdFopen(path, "wb"));
    // Directories are made only when the first attempt finds a part of the path absent; other
    // errors are not retried.
    if (!file_ && kdGetError() == KD_ENOENT && kdMkdirAllVRL(path) == 0)
        file_.reset(kdFopen(path, "wb"));
    failed_ = false;
    return file_ != nullptr;
}

int FileOutputStream::write(const void* data, int size)
{
    if (size <= 0)
        return 0;
    const int count = file_ ? static_cast<int>(kdFwrite(data, 1, static_cast<size_t>(size), file_.get())) : 0;
    failed_ = failed_ || count != size;
    return count;
}

void FileOutputStream::sync()
{
    failed_ = failed_ || !file_ || kdFflush(file_.get()) != 0;
}

bool FileOutputStream::close()
{
    // failed_ is tested last so that the file is closed even after a failed write, and release()
    // keeps the destructor from closing it twice.
    return file_ && kdFclose(file_.release()) == 0 && !failed_;
}

} // namespace IO
