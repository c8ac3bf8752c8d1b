/*
 * Encodes values as one or two calls of the virtual `write`, in the layouts that the InputStream
 * readers expect. Numbers go out as they lie in memory, and the results of `write` are dropped.
 */
#include "common/src/io/OutputStream.h"

#include <limits>

namespace IO {

void OutputStream::writeBytes(ByteSpan bytes)
{
    if (!bytes.empty())
        write(bytes.data(), static_cast<int>(bytes.size()));
}

void OutputStream::writeBool(bool value)
{
    // Only 1 or 0 is stored, though readBool takes any other nonzero byte for true as well.
    writeUByte(value ? 1 : 0);
}

void OutputStream::writeUByte(uint8_t value)
{
    write(&value, sizeof value);
}

void OutputStream::writeByte(int8_t value)
{
    write(&value, sizeof value);
}

void OutputStream::writeShort(int16_t value)
{
    write(&value, sizeof value);
}

void OutputStream::writeInt(int32_t value)
{
    write(&value, sizeof value);
}

void OutputStream::writeLongLong(int64_t value)
{
    write(&value, sizeof value);
}

void OutputStream::writeULongLong(uint64_t value)
{
    write(&value, sizeof value);
}

void OutputStream::writeFloat(float value)
{
    write(&value, sizeof value);
}

void OutputStream::writeFloats(std::span<const float> values)
{
    if (!values.empty())
        write(values.data(), static_cast<int>(values.size_bytes()));
}

void OutputStream::writeString(std::string_view text)
{
    // The count is in bytes and takes four of them, so "abc" occupies seven in all.
    writeInt(static_cast<int32_t>(text.size()));
    writeBytes(asBytes(text));
}

void OutputStream::writeNString(std::string_view text)
{
    // Cut before the count is written, so that count and body agree: 300 bytes go out as 255 after
    // a count of 255. The cut may fall inside a UTF-8 sequence.
    text = text.substr(0, std::numeric_limits<uint8_t>::max());
    writeUByte(static_cast<uint8_t>(text.size()));
    writeBytes(asBytes(text));
}

void OutputStream::writeZString(std::string_view text)
{
    // A zero byte within the text would end it early for readZString.
    writeBytes(asBytes(text));
    writeUByte(0);
}

} // namespace IO
