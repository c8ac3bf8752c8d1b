#pragma once

#include "common/src/io/Bytes.h"
#include "pal/fs/File.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace IO {

/// Thrown by a short read, once enableExceptions has been called on the stream.
class Exception : public std::exception {};

/// A source of bytes, with readers for the record encoding (docs/formats/records.md). A reader that finds too few
/// bytes gives zero, or throws after enableExceptions; either way hasFailed tells afterwards. One thread at a time.
class InputStream {
public:
    InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    virtual ~InputStream() = default;

    void enableExceptions();

    /// Bytes left; negative after a seek past the end.
    virtual int64_t available() = 0;

    /// The count of bytes read; anything but `size` is a failure, and some streams then give a negative value.
    virtual int read(void* buffer, int size) = 0;
    virtual int64_t tell() = 0;
    virtual void seek(int64_t offset, KDfileSeekOrigin origin) = 0;

    bool readBool();
    uint8_t readUByte();
    int8_t readByte();
    int16_t readShort();
    int32_t readInt();
    int64_t readLongLong();
    uint64_t readULongLong();
    float readFloat();

    /// The string readers give false, leave the text alone and never throw when even the length is missing.
    /// The counted ones consume the whole body but keep it only up to its first zero byte.
    bool readString(std::string& text);
    bool readNString(std::string& text);
    bool readZString(std::string& text);
    bool readCRLFString(std::string& text);

    /// readString for callers that ask hasFailed at the end of the record; empty on failure.
    std::string readString();

    /// All the bytes that are left, or nothing when they cannot be read whole. The bytes have room for `spareBytes`
    /// more, so that a caller who adds them copies nothing.
    std::optional<Bytes> readAll(size_t spareBytes = 0);

    /// True once any reader has found too few bytes.
    [[nodiscard]] bool hasFailed() const { return failed_; }

    /// Marks the stream as failed, and throws when exceptions are enabled.
    void handleBadState();

protected:
    /// Where a seek lands in a stream of `length` bytes. An unknown origin keeps the position.
    static int64_t seekTarget(int64_t position, int64_t length, int64_t offset, KDfileSeekOrigin origin);

    /// Zero-fills the destination of a read that cannot be satisfied, then calls handleBadState.
    void failRead(void* buffer, int size);

private:
    template <class Value>
    Value readValue();
    bool expectBytes(int64_t count);
    bool readStringBody(std::string& text, int size);

    bool exceptionsEnabled_ = false;
    bool failed_ = false;
};

} // namespace IO
