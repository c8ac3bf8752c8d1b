#include "pal/http/HttpResponse.h"

#include "pal/core/Text.h"

namespace Network {

HttpResponse::HttpResponse(StringMap headers, int statusCode, int contentLength)
    : headers_(std::move(headers))
    , statusCode_(statusCode)
    , contentLength_(contentLength)
{}

vboost::shared_ptr<HttpResponse> HttpResponse::create(StringMap headers, int statusCode, int contentLength)
{
    return vboost::make_shared<HttpResponse>(std::move(headers), statusCode, contentLength);
}

const char* HttpResponse::getHeader(const char* name) const
{
    const auto found = headers_.find(name);
    return found == headers_.end() ? nullptr : found->second.c_str();
}

void HttpResponse::convertHeadersToLowerCase()
{
    StringMap lowered;
    for (auto& [name, value] : headers_)
        lowered[Text::toLower(name)] = std::move(value);
    headers_ = std::move(lowered);
}

} // namespace Network
