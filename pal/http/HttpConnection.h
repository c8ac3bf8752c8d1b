#pragma once

#include "pal/core/SizeCap.h"
#include "pal/http/HttpResponse.h"
#include "pal/http/NetworkSpeedCollector.h"

namespace Network {

/// One transfer, carried out by a Java connection object. Owned by a shared pointer; needs an HttpEngine.
/// Callbacks come on the thread that started it, and may cancel or release it.
class HttpConnection final : public vboost::enable_shared_from_this<HttpConnection> {
public:
    template <class Argument>
    using Callback = vboost::callback<void(vboost::shared_ptr<HttpConnection>, Argument)>;

    /// How the transfer finishes when its body, announced or received, is beyond the cap. Java never gives it: it lies
    /// beside the network task's own endings, apart from the transport's failures, which are retried, because a reply
    /// that came too large would come too large again.
    static constexpr int STATUS_BODY_TOO_LARGE = -0x40000003;

    HttpConnection(vboost::shared_ptr<HttpRequest> request, vboost::weak_ptr<NetworkSpeedCollector> collector,
                   int requestId);
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;
    ~HttpConnection();

    /// The status is 0 when the transfer completed, whatever the response said.
    void setOnFinishedCallback(Callback<int> callback);
    void setOnResponseReceivedCallback(Callback<vboost::shared_ptr<HttpResponse>> callback);

    /// With `wholeBody` the pieces are joined and delivered once, just before the finish.
    void setOnBodyDataReceivedCallback(Callback<vboost::shared_ptr<DataChunk>> callback, bool wholeBody);

    /// A body beyond the cap is cut off: nothing more of it is kept or delivered, the Java transfer is cancelled, and
    /// the finish comes at once with STATUS_BODY_TOO_LARGE. Uncapped until set.
    void setBodyCap(const Pal::SizeCap& cap) { bodyCap_ = cap; }

    /// False when Java could not make the connection; nothing is called back then.
    bool start();

    /// Nothing is called back afterwards.
    void cancel();

    [[nodiscard]] std::uint64_t getRequestSize() const { return request_->getSize(); }
    [[nodiscard]] std::string getRequestPath() const;

    /// What the Java object reports, through its PALHttpConnection.
    void onNativeOutputStreamWritable();
    void onNativeRecieveResponse(const vboost::shared_ptr<HttpResponse>& response);
    void onNativeRecieveDataChunk(const vboost::shared_ptr<DataChunk>& chunk);
    void onNativeFinish(int status);

private:
    void refuseBody();

    vboost::shared_ptr<HttpRequest> request_;
    vboost::weak_ptr<NetworkSpeedCollector> collector_;
    int requestId_;
    Callback<int> onFinished_;
    Callback<vboost::shared_ptr<HttpResponse>> onResponse_;
    Callback<vboost::shared_ptr<DataChunk>> onBody_;
    bool wholeBody_ = false;
    Pal::SizeCap bodyCap_{"reply", Pal::SizeCap::UNCAPPED};
    std::size_t bodyBytes_ = 0;
    vboost::shared_ptr<DataChunk> buffered_;
    PALHttpConnection* record_ = nullptr;
};

} // namespace Network
