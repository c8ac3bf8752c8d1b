#include "pal/http/HttpConnection.h"

#include "pal/http/PALHttpConnection.h"
#include "pal/http/UrlParser.h"

#include <utility>

namespace Network {

HttpConnection::HttpConnection(vboost::shared_ptr<HttpRequest> request,
                               vboost::weak_ptr<NetworkSpeedCollector> collector, int requestId)
    : request_(std::move(request))
    , collector_(std::move(collector))
    , requestId_(requestId)
{}

HttpConnection::~HttpConnection()
{
    cancel();
}

void HttpConnection::setOnFinishedCallback(Callback<int> callback)
{
    onFinished_ = callback;
}

void HttpConnection::setOnResponseReceivedCallback(Callback<vboost::shared_ptr<HttpResponse>> callback)
{
    onResponse_ = callback;
}

void HttpConnection::setOnBodyDataReceivedCallback(Callback<vboost::shared_ptr<DataChunk>> callback, bool wholeBody)
{
    onBody_ = callback;
    wholeBody_ = wholeBody;
}

bool HttpConnection::start()
{
    record_ = palCreateHttpConnection(this, *request_);
    if (!record_)
        return false;
    if (request_->hasStreamedBody())
        request_->getBodyStream()->setConnection(record_);
    if (const auto collector = collector_.lock())
        collector->onRequestSent(requestId_, this);
    palStartHttpConnection(record_);
    return true;
}

void HttpConnection::cancel()
{
    buffered_.reset();
    if (!record_)
        return;
    request_->getBodyStream()->setConnection(nullptr);
    palCancelHttpConnection(std::exchange(record_, nullptr));
    if (const auto collector = collector_.lock())
        collector->onRequestCanceled(requestId_);
}

std::string HttpConnection::getRequestPath() const
{
    return Util::UrlParser::getPath(request_->getUrl());
}

void HttpConnection::onNativeOutputStreamWritable()
{
    request_->getBodyStream()->write(nullptr, 0);
}

void HttpConnection::onNativeRecieveResponse(const vboost::shared_ptr<HttpResponse>& response)
{
    response->convertHeadersToLowerCase();
    buffered_.reset();
    bodyBytes_ = 0;
    if (const int announced = response->getContentLength();
        announced > 0 && !bodyCap_.admits(static_cast<std::size_t>(announced))) {
        refuseBody();
        return;
    }
    onResponse_(shared_from_this(), response);
}

void HttpConnection::onNativeRecieveDataChunk(const vboost::shared_ptr<DataChunk>& chunk)
{
    bodyBytes_ += chunk->bytes.size();
    if (!bodyCap_.admits(bodyBytes_)) {
        refuseBody();
        return;
    }
    if (!wholeBody_)
        onBody_(shared_from_this(), chunk);
    else if (!buffered_)
        buffered_ = chunk;
    else
        buffered_->bytes.insert(buffered_->bytes.end(), chunk->bytes.begin(), chunk->bytes.end());

    if (const auto collector = collector_.lock())
        collector->onDataChunkReceived(requestId_, chunk.get());
}

void HttpConnection::refuseBody()
{
    const auto self = shared_from_this();
    cancel();
    onFinished_(self, STATUS_BODY_TOO_LARGE);
}

void HttpConnection::onNativeFinish(int status)
{
    request_->getBodyStream()->setConnection(nullptr);
    if (const auto body = std::exchange(buffered_, nullptr); body && !body->bytes.empty())
        onBody_(shared_from_this(), body);

    const bool cancelledByBodyCallback = record_ == nullptr;
    if (cancelledByBodyCallback)
        return;
    onFinished_(shared_from_this(), status);
    if (const auto collector = collector_.lock())
        collector->onRequestFinished(requestId_);
}

} // namespace Network
