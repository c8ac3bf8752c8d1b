/*
 * Serves reads out of a block of memory and gathers writes into a growing one. The reader's
 * position may lie outside the bytes after a seek; `read` is where that is caught.
 */
#include "common/src/io/MemoryStreams.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace IO {

ByteArrayInputStream::ByteArrayInputStream(const void* data, int length)
    : bytes_(static_cast<const unsigned char*>(data), static_cast<size_t>(std::max(length, 0)))
{}

int64_t ByteArrayInputStream::available()
{
    return std::ssize(bytes_) - position_;
}

int ByteArrayInputStream::read(void* buffer, int size)
{
    if (size <= 0)
        return 0;
    // Past the end the difference is negative, so any positive size fails. A negative position
    // needs its own test, as it would make the difference larger than the data.
    if (position_ < 0 || size > std::ssize(bytes_) - position_) {
        failRead(buffer, size);
        return 0;
    }
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(size));
    position_ += size;
    return size;
}

void ByteArrayInputStream::seek(int64_t offset, KDfileSeekOrigin origin)
{
    position_ = seekTarget(position_, std::ssize(bytes_), offset, origin);
}

int ByteArrayOutputStream::write(const void* data, int size)
{
    // A negative size would put the end of the range before its start.
    if (size <= 0)
        return 0;
    const auto* first = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
    return size;
}

Bytes ByteArrayOutputStream::takeBytes()
{
    return std::exchange(bytes_, {});
}

} // namespace IO
