/*
 * Under one mutex, each write goes both into the buffer and to the current attempt's stream, so
 * that a replay and a write from another thread neither mix nor lose bytes.
 */
#include "common/src/network/NetworkTaskWriter.h"

namespace Network {

int NetworkTaskWriter::write(const void* data, int length)
{
    if (length <= 0)
        return length;
    const std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(length));
    const std::lock_guard lock(mutex_);
    buffer_.append(bytes);
    if (request_)
        request_->getBodyStream()->write(bytes.data(), bytes.size());
    return length;
}

void NetworkTaskWriter::close()
{
    const std::lock_guard lock(mutex_);
    closed_ = true;
    if (request_)
        request_->getBodyStream()->closeWrite();
}

void NetworkTaskWriter::setRequest(vboost::shared_ptr<HttpRequest> request)
{
    const std::lock_guard lock(mutex_);
    request_ = std::move(request);
    if (!buffer_.empty())
        request_->getBodyStream()->write(buffer_.data(), buffer_.size());
    // A body closed before this attempt began is ended here, after the replay.
    if (closed_)
        request_->getBodyStream()->closeWrite();
}

} // namespace Network
