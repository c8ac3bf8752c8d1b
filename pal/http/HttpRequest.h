#pragma once

#include "pal/vboost/vboost.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Network {

struct PALHttpConnection;

using StringMap = std::map<std::string, std::string>;

/// The description of one HTTP exchange. Built on one thread, and not changed once its transfer has started, except
/// through the body stream.
class HttpRequest {
public:
    class HttpBodyStream;
    class MultipartBuilder;

    static constexpr int DEFAULT_TIMEOUT_MS = 30000;

    /// `factoryFlag` goes to the Java connection factory as it is; resumable downloads set it.
    static vboost::shared_ptr<HttpRequest> create(std::string url, std::string method, int timeoutMs, bool factoryFlag);

    /// The two shapes that nearly every request has, with the default timeout.
    static vboost::shared_ptr<HttpRequest> get(std::string url);
    static vboost::shared_ptr<HttpRequest> post(std::string url, const MultipartBuilder& form);

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    [[nodiscard]] const std::string& getUrl() const { return url_; }
    [[nodiscard]] const std::string& getMethod() const { return method_; }
    [[nodiscard]] int getTimeout() const { return timeoutMs_; }
    [[nodiscard]] bool getFactoryFlag() const { return factoryFlag_; }
    [[nodiscard]] const StringMap& getHeaders() const { return headers_; }
    [[nodiscard]] const StringMap& getAdditionalParams() const { return additionalParams_; }

    /// A copy, because another thread may be appending to a streamed body.
    [[nodiscard]] std::string getBody() const;

    /// The bytes of the headers' names and values and of the body.
    [[nodiscard]] std::uint64_t getSize() const;

    /// A header whose name or value holds a line break is left out, with a log line; the request goes without it.
    void addHeader(const std::string& name, std::string value);
    void addParam(const std::string& name, std::string value);
    void setHeaders(StringMap headers);
    void setAdditionalParams(StringMap params);

    /// A boundary that is not empty also sets the multipart content type.
    void setBody(std::string boundary, std::string body);

    /// A streamed body is fed to the running transfer through getBodyStream().
    void setStreamedBody(bool streamed) { streamedBody_ = streamed; }
    [[nodiscard]] bool hasStreamedBody() const { return streamedBody_; }
    [[nodiscard]] const vboost::shared_ptr<HttpBodyStream>& getBodyStream() const { return body_; }

private:
    HttpRequest(std::string url, std::string method, int timeoutMs, bool factoryFlag);

    void addBoundaryHeader();

    std::string url_;
    std::string method_;
    int timeoutMs_;
    bool factoryFlag_;
    bool streamedBody_ = false;
    std::string boundary_;
    StringMap headers_;
    StringMap additionalParams_;
    vboost::shared_ptr<HttpBodyStream> body_;
};

/// Holds a request's body, and hands it to the attached transfer as fast as that takes it. Any thread may write.
/// Once its request is gone it ignores writes.
class HttpRequest::HttpBodyStream {
public:
    /// Appends the bytes, then offers the transfer everything it has not taken yet.
    void write(const char* data, std::size_t length);
    void closeWrite();

    /// Attaches a transfer, which gets the body from its first byte; null detaches.
    void setConnection(PALHttpConnection* connection);

private:
    friend class HttpRequest;

    void push();

    mutable std::recursive_mutex mutex_;
    std::string bytes_;
    std::size_t sent_ = 0;
    PALHttpConnection* connection_ = nullptr;
    bool closed_ = false;
    bool orphaned_ = false;
};

/// Composes a multipart/form-data body. Names and values are written as they are; a field that holds the boundary is
/// left out, with a log line.
class HttpRequest::MultipartBuilder {
public:
    static constexpr const char* DEFAULT_BOUNDARY = "0OVQ9R35DH701XW695M";

    explicit MultipartBuilder(std::string boundary = DEFAULT_BOUNDARY);

    static vboost::shared_ptr<MultipartBuilder> create(std::string boundary);
    static vboost::shared_ptr<MultipartBuilder> create(const StringMap& fields, std::string boundary);

    [[nodiscard]] const std::string& getBoundary() const { return boundary_; }

    /// `gzip` declares a value that the caller has packed already.
    void addField(std::string_view name, std::string_view value, bool gzip = false, bool file = false,
                  std::string_view contentType = {});

    /// One field, framed, for a body that is streamed: empty, with a log line, when it holds the boundary.
    [[nodiscard]] std::string encodeField(std::string_view name, std::string_view value, bool gzip = false,
                                          bool file = false, std::string_view contentType = {}) const;

    /// The fields so far, and the closing delimiter.
    [[nodiscard]] std::string getEncodedContent() const;

    /// The framing on its own, for a body that is streamed.
    [[nodiscard]] std::string startField(std::string_view name, bool gzip, bool file,
                                         std::string_view contentType) const;
    [[nodiscard]] std::string endField() const;
    [[nodiscard]] std::string endEncodedContent() const;

private:
    std::string boundary_;
    std::string content_;
};

} // namespace Network
