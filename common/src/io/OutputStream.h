#pragma once

#include "common/src/io/Bytes.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace IO {

/// A sink for bytes, with writers for the record encoding (docs/formats/records.md). The writers report nothing:
/// a stream that can fail remembers it (FileOutputStream::close). One thread at a time.
class OutputStream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    virtual ~OutputStream() = default;

    /// The count of bytes written.
    virtual int write(const void* data, int size) = 0;

    /// The bytes as they are, without a count.
    void writeBytes(ByteSpan bytes);

    void writeBool(bool value);
    void writeUByte(uint8_t value);
    void writeByte(int8_t value);
    void writeShort(int16_t value);
    void writeInt(int32_t value);
    void writeLongLong(int64_t value);
    void writeULongLong(uint64_t value);
    void writeFloat(float value);

    /// The values one after another, as writeFloat writes each, in a single write.
    void writeFloats(std::span<const float> values);
    void writeString(std::string_view text);

    /// Only the first 255 bytes of a longer text.
    void writeNString(std::string_view text);
    void writeZString(std::string_view text);
};

} // namespace IO
