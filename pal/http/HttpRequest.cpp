#include "pal/http/HttpRequest.h"

#include "pal/core/Log.h"
#include "pal/http/PALHttpConnection.h"

namespace Network {

namespace {

constexpr const char* CRLF = "\r\n";

/// Either of them ends a line.
constexpr const char* LINE_BREAKS = "\r\n";

/// A log line shows the name of what it leaves out, never the value, which may be a token.
std::string firstLineOf(std::string_view name)
{
    return std::string(name.substr(0, name.find_first_of(LINE_BREAKS)));
}

/// A line break in a header would end it there, and what follows would pass for headers of the sender's choosing.
bool isSafeHeader(std::string_view name, std::string_view value)
{
    const auto breaksLine = [](std::string_view text) { return text.find_first_of(LINE_BREAKS) != text.npos; };
    if (!breaksLine(name) && !breaksLine(value))
        return true;
    kdLogFormatMessage("HttpRequest::addHeader()[%s holds a line break; the header is left out]",
                       firstLineOf(name).c_str());
    return false;
}

} // namespace

HttpRequest::HttpRequest(std::string url, std::string method, int timeoutMs, bool factoryFlag)
    : url_(std::move(url))
    , method_(std::move(method))
    , timeoutMs_(timeoutMs)
    , factoryFlag_(factoryFlag)
    , body_(vboost::make_shared<HttpBodyStream>())
{}

HttpRequest::~HttpRequest()
{
    const std::lock_guard lock(body_->mutex_);
    body_->orphaned_ = true;
}

vboost::shared_ptr<HttpRequest> HttpRequest::create(std::string url, std::string method, int timeoutMs,
                                                    bool factoryFlag)
{
    return vboost::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), std::move(method), timeoutMs, factoryFlag));
}

vboost::shared_ptr<HttpRequest> HttpRequest::get(std::string url)
{
    return create(std::move(url), "GET", DEFAULT_TIMEOUT_MS, false);
}

vboost::shared_ptr<HttpRequest> HttpRequest::post(std::string url, const MultipartBuilder& form)
{
    auto request = create(std::move(url), "POST", DEFAULT_TIMEOUT_MS, false);
    request->setBody(form.getBoundary(), form.getEncodedContent());
    return request;
}

std::string HttpRequest::getBody() const
{
    const std::lock_guard lock(body_->mutex_);
    return body_->bytes_;
}

std::uint64_t HttpRequest::getSize() const
{
    const std::lock_guard lock(body_->mutex_);
    std::uint64_t size = body_->bytes_.size();
    for (const auto& [name, value] : headers_)
        size += name.size() + value.size();
    return size;
}

void HttpRequest::addHeader(const std::string& name, std::string value)
{
    if (isSafeHeader(name, value))
        headers_[name] = std::move(value);
}

void HttpRequest::addParam(const std::string& name, std::string value)
{
    additionalParams_[name] = std::move(value);
}

void HttpRequest::setHeaders(StringMap headers)
{
    std::erase_if(headers, [](const auto& header) { return !isSafeHeader(header.first, header.second); });
    headers_ = std::move(headers);
    addBoundaryHeader();
}

void HttpRequest::setAdditionalParams(StringMap params)
{
    additionalParams_ = std::move(params);
}

void HttpRequest::setBody(std::string boundary, std::string body)
{
    boundary_ = std::move(boundary);
    addBoundaryHeader();
    const std::lock_guard lock(body_->mutex_);
    body_->bytes_ = std::move(body);
}

void HttpRequest::addBoundaryHeader()
{
    if (!boundary_.empty())
        addHeader("Content-Type", "multipart/form-data; boundary=\"" + boundary_ + '"');
}

void HttpRequest::HttpBodyStream::write(const char* data, std::size_t length)
{
    const std::lock_guard lock(mutex_);
    if (orphaned_)
        return;
    if (length > 0)
        bytes_.append(data, length);
    push();
}

void HttpRequest::HttpBodyStream::closeWrite()
{
    const std::lock_guard lock(mutex_);
    closed_ = true;
    push();
}

void HttpRequest::HttpBodyStream::setConnection(PALHttpConnection* connection)
{
    const std::lock_guard lock(mutex_);
    connection_ = connection;
    sent_ = 0;
}

void HttpRequest::HttpBodyStream::push()
{
    if (!connection_)
        return;
    if (sent_ < bytes_.size()) {
        const int taken = palHttpConnectionStreamWrite(connection_, std::string_view(bytes_).substr(sent_));
        if (taken > 0)
            sent_ = std::min(bytes_.size(), sent_ + static_cast<std::size_t>(taken));
    }
    if (closed_ && sent_ == bytes_.size())
        palHttpConnectionStreamClose(connection_);
}

HttpRequest::MultipartBuilder::MultipartBuilder(std::string boundary) : boundary_(std::move(boundary)) {}

vboost::shared_ptr<HttpRequest::MultipartBuilder> HttpRequest::MultipartBuilder::create(std::string boundary)
{
    return vboost::make_shared<MultipartBuilder>(std::move(boundary));
}

vboost::shared_ptr<HttpRequest::MultipartBuilder> HttpRequest::MultipartBuilder::create(const StringMap& fields,
                                                                                        std::string boundary)
{
    auto builder = create(std::move(boundary));
    for (const auto& [name, value] : fields)
        builder->addField(name, value);
    return builder;
}

void HttpRequest::MultipartBuilder::addField(std::string_view name, std::string_view value, bool gzip, bool file,
                                             std::string_view contentType)
{
    content_.append(encodeField(name, value, gzip, file, contentType));
}

std::string HttpRequest::MultipartBuilder::encodeField(std::string_view name, std::string_view value, bool gzip,
                                                       bool file, std::string_view contentType) const
{
    // The boundary stays fixed, because servers expect it; a field that holds it would end early and the rest of its
    // value would be read as fields of its own.
    const std::string delimiter = "--" + boundary_;
    const auto holdsDelimiter = [&](std::string_view text) { return text.find(delimiter) != text.npos; };
    if (holdsDelimiter(name) || holdsDelimiter(value) || holdsDelimiter(contentType)) {
        kdLogFormatMessage("HttpRequest::MultipartBuilder::encodeField()[%s holds the boundary; the field is left out]",
                           firstLineOf(name).c_str());
        return {};
    }
    return startField(name, gzip, file, contentType).append(value).append(endField());
}

std::string HttpRequest::MultipartBuilder::getEncodedContent() const
{
    return content_ + endEncodedContent();
}

std::string HttpRequest::MultipartBuilder::startField(std::string_view name, bool gzip, bool file,
                                                      std::string_view contentType) const
{
    std::string head = "--" + boundary_ + CRLF;
    head.append("Content-Disposition: form-data; name=\"").append(name).append("\"");
    if (file)
        head.append("; filename=\"file.raw\"").append(CRLF).append("Content-Type: application/octet-stream");
    head.append(CRLF);
    if (contentType.empty() && gzip)
        contentType = "application/gzip";
    if (!contentType.empty())
        head.append("Content-Type: ").append(contentType).append(CRLF);
    return head.append(CRLF);
}

std::string HttpRequest::MultipartBuilder::endField() const
{
    return CRLF;
}

std::string HttpRequest::MultipartBuilder::endEncodedContent() const
{
    return "--" + boundary_ + "--";
}

} // namespace Network
