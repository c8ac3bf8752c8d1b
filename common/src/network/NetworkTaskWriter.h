#pragma once

#include "pal/http/HttpRequest.h"

#include <mutex>
#include <string>

namespace Network {

/// The streamed body of one submission. It keeps every byte, so that each new attempt can be given them again.
/// Thread-safe.
class NetworkTaskWriter {
public:
    /// Returns `length`.
    int write(const void* data, int length);
    void close();

    /// Replays what was written so far into an attempt's request, and forwards what follows.
    void setRequest(vboost::shared_ptr<HttpRequest> request);

private:
    std::mutex mutex_;
    vboost::shared_ptr<HttpRequest> request_;
    std::string buffer_;
    bool closed_ = false;
};

} // namespace Network
