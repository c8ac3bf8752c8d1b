#pragma once

#include "pal/fs/PosixFileSystem.h"

#include <functional>

namespace Testing {

/// A real directory whose file operations a test can watch and make fail. Flushing waits for nothing.
class ObservedFileSystem final : public POSIXFileSystem {
public:
    enum class Operation { OPEN, READ, WRITE, FLUSH };

    using POSIXFileSystem::POSIXFileSystem;

    /// Asked before each operation; false makes it fail without any effect.
    std::function<bool(Operation, int64_t offset, size_t size)> allow = [](Operation, int64_t, size_t) { return true; };
    /// Told of each read that `allow` let through, with the path that the file was opened by.
    std::function<void(const std::string& path, int64_t offset, size_t size)> onRead = [](const std::string&, int64_t,
                                                                                          size_t) {};

    std::unique_ptr<KDFile> fsOpenFile(const std::string& path, const char* mode) override
    {
        auto file = allow(Operation::OPEN, 0, 0) ? POSIXFileSystem::fsOpenFile(path, mode) : nullptr;
        return file ? std::make_unique<File>(std::move(file), *this, path) : nullptr;
    }

private:
    class File final : public ForwardingFile {
    public:
        File(std::unique_ptr<KDFile> file, ObservedFileSystem& owner, std::string path)
            : ForwardingFile(std::move(file))
            , owner_(owner)
            , path_(std::move(path))
        {}

        size_t fRead(void* buffer, size_t size, size_t count) override
        {
            if (inVectoredRead_)
                return ForwardingFile::fRead(buffer, size, count);
            const int64_t offset = fTell();
            if (!owner_.allow(Operation::READ, offset, size * count))
                return 0;
            owner_.onRead(path_, offset, size * count);
            return ForwardingFile::fRead(buffer, size, count);
        }

        /// One operation, as it is one system call on a real file.
        size_t fReadvAt(const iovec* pieces, size_t count, int64_t offset) override
        {
            size_t bytes = 0;
            for (size_t i = 0; i < count; ++i)
                bytes += pieces[i].iov_len;
            if (!owner_.allow(Operation::READ, offset, bytes))
                return 0;
            owner_.onRead(path_, offset, bytes);
            inVectoredRead_ = true;
            const size_t read = ForwardingFile::fReadvAt(pieces, count, offset);
            inVectoredRead_ = false;
            return read;
        }

        size_t fWrite(const void* data, size_t size, size_t count) override
        {
            return owner_.allow(Operation::WRITE, fTell(), size * count) ? ForwardingFile::fWrite(data, size, count)
                                                                         : 0;
        }

        int fFlush() override { return owner_.allow(Operation::FLUSH, 0, 0) ? 0 : -1; }

    private:
        ObservedFileSystem& owner_;
        std::string path_;
        bool inVectoredRead_ = false;
    };
};

} // namespace Testing
