#pragma once

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"

#include <memory>

namespace IO {

/// Reads bytes that it borrows. A read that does not fit fills the destination with zeros, gives 0 and does not move.
class ByteArrayInputStream : public InputStream {
public:
    ByteArrayInputStream(const void* data, int length);
    explicit ByteArrayInputStream(ByteSpan bytes) : bytes_(bytes) {}

    int64_t available() override;
    int read(void* buffer, int size) override;
    int64_t tell() override { return position_; }
    void seek(int64_t offset, KDfileSeekOrigin origin) override;

protected:
    ByteArrayInputStream() = default;
    void setBytes(ByteSpan bytes) { bytes_ = bytes; }

private:
    ByteSpan bytes_;
    int64_t position_ = 0;
};

/// Reads an array that it owns.
template <class Byte>
class BufferInputStream final : public ByteArrayInputStream {
    static_assert(sizeof(Byte) == 1);

public:
    BufferInputStream(std::unique_ptr<Byte[]> buffer, unsigned length)
        : ByteArrayInputStream(buffer.get(), static_cast<int>(length))
        , buffer_(std::move(buffer))
    {}

private:
    std::unique_ptr<Byte[]> buffer_;
};

/// Reads a vector that it owns.
template <class Byte>
class StdVectorInputStream final : public ByteArrayInputStream {
    static_assert(sizeof(Byte) == 1);

public:
    explicit StdVectorInputStream(std::vector<Byte> bytes) : vector_(std::move(bytes))
    {
        setBytes({reinterpret_cast<const unsigned char*>(vector_.data()), vector_.size()});
    }

private:
    std::vector<Byte> vector_;
};

/// Collects what is written.
class ByteArrayOutputStream final : public OutputStream {
public:
    int write(const void* data, int size) override;

    [[nodiscard]] const Bytes& bytes() const { return bytes_; }

    /// Hands the bytes over and starts again empty.
    Bytes takeBytes();

private:
    Bytes bytes_;
};

} // namespace IO
