#pragma once

#include "pal/http/HttpRequest.h"

#include <vector>

namespace Network {

/// The head of a response. A delivered one has its header names in lower case.
class HttpResponse {
public:
    HttpResponse(StringMap headers, int statusCode, int contentLength);

    static vboost::shared_ptr<HttpResponse> create(StringMap headers, int statusCode, int contentLength);

    [[nodiscard]] const StringMap& getHeaders() const { return headers_; }
    [[nodiscard]] int getStatusCode() const { return statusCode_; }

    /// Negative when the server did not say.
    [[nodiscard]] int getContentLength() const { return contentLength_; }

    /// Null when there is no header of exactly this name.
    [[nodiscard]] const char* getHeader(const char* name) const;

    void convertHeadersToLowerCase();

private:
    StringMap headers_;
    int statusCode_;
    int contentLength_;
};

/// A piece of a response body.
struct DataChunk {
    std::vector<unsigned char> bytes;
};

} // namespace Network
