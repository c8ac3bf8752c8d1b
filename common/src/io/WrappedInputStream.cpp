/*
 * Presents a range of another stream as a stream that starts at 0, keeping its own position beside
 * the inner one.
 */
#include "common/src/io/WrappedInputStream.h"

namespace IO {

WrappedInputStream::WrappedInputStream(vboost::shared_ptr<InputStream> inner, int64_t offset, int64_t length)
    : inner_(std::move(inner))
    , offset_(offset)
    , length_(length)
    , savedInnerPosition_(inner_->tell())
{
    inner_->seek(offset_, KD_SEEK_SET);
}

WrappedInputStream::~WrappedInputStream()
{
    inner_->seek(savedInnerPosition_, KD_SEEK_SET);
}

int WrappedInputStream::read(void* buffer, int size)
{
    const int count = inner_->read(buffer, size);
    // A negative count signals failure and must not move the window back.
    if (count > 0)
        position_ += count;
    if (count < size)
        handleBadState();
    return count;
}

void WrappedInputStream::seek(int64_t offset, KDfileSeekOrigin origin)
{
    position_ = seekTarget(position_, length_, offset, origin);
    inner_->seek(offset_ + position_, KD_SEEK_SET);
}

} // namespace IO
