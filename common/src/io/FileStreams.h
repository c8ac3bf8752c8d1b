#pragma once

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"

namespace IO {

/// Reads a file; usable after a successful init. A short read zero-fills the whole destination, but gives the count
/// that it found and has moved by it.
class FileInputStream final : public InputStream {
public:
    bool init(const char* path);

    int64_t available() override { return size_ - position_; }
    int read(void* buffer, int size) override;
    int64_t tell() override { return position_; }
    void seek(int64_t offset, KDfileSeekOrigin origin) override;

    /// Whether the medium failed a read, as opposed to the file ending; a seek does not clear it.
    [[nodiscard]] bool hasReadError() const { return readError_; }

private:
    KDFilePtr file_;
    int64_t size_ = 0;
    int64_t position_ = 0;
    bool readError_ = false;
};

/// Writes a file, unbuffered; usable after a successful init. Closed when destroyed.
class FileOutputStream final : public OutputStream {
public:
    /// Creates the file and its directories, or empties it.
    bool init(const char* path);

    int write(const void* data, int size) override;

    /// Waits until what was written is on the medium. A failure counts as a failed write.
    void sync();

    /// True when every write was whole and the file closed without an error.
    [[nodiscard]] bool close();

private:
    KDFilePtr file_;
    bool failed_ = false;
};

} // namespace IO
