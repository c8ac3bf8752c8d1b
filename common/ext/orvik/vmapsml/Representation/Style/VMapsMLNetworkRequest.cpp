/*
 * Fetches one resource over HTTP and hands its body to a delegate. Submitting wraps the request in
 * a task that holds it weakly; the task collects the body and, at the end, passes it back to the
 * request, which tells the delegate if that still exists. The final status is not looked at on the
 * way.
 */
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLNetworkRequest.h"

#include "common/src/network/ServiceTask.h"

namespace Orvik {

/// The network manager may keep a task, and run it again, after its request is gone.
class VMapsMLNetworkRequestInternal : public Network::ServiceTask {
public:
    explicit VMapsMLNetworkRequestInternal(const VMapsMLNetworkRequest::SharedPtr& owner)
        : owner_(owner)
        , path_(owner->path_)
    {}

    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_LOW; }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return VMapsMLNetworkRequest::REPLY_CAP; }

    /// The host ends with a slash and the path may begin with one; the server expects both.
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override
    {
        return Network::HttpRequest::get(startupData().getHost(Startup::StartupData::HOST_DEFAULT) + path_ +
                                         "&uuid=" + startupData().getEncodedUuid());
    }

    void onBytesReceived(const std::vector<unsigned char>& bytes) override { body_ = bytes; }
    // Without this, a retry that receives nothing would deliver the body of the attempt before it.
    void onRetried() override { body_.clear(); }

    void onFinished(int /*status*/) override
    {
        // The lock keeps the request alive during the call. If the request has been released, the
        // body is dropped.
        if (const VMapsMLNetworkRequest::SharedPtr owner = owner_.lock())
            owner->onFinished(std::move(body_));
    }

private:
    vboost::weak_ptr<VMapsMLNetworkRequest> owner_;
    // A copy, since the address may have to be built again when the owner no longer exists.
    std::string path_;
    std::vector<uint8_t> body_;
};

VMapsMLNetworkRequest::VMapsMLNetworkRequest(std::string path,
                                             const vboost::shared_ptr<VMapsMLNetworkRequestDelegate>& delegate,
                                             vboost::shared_ptr<State> state)
    : path_(std::move(path))
    , delegate_(delegate)
    , state_(std::move(state))
{}

void VMapsMLNetworkRequest::submit()
{
    cancel();
    task_.submit(vboost::make_shared<VMapsMLNetworkRequestInternal>(shared_from_this()));
}

void VMapsMLNetworkRequest::onFinished(std::vector<uint8_t> body)
{
    // Comes before the delegate's call, which may submit this request again: done afterwards, it
    // would be reported for the new task.
    task_.onFinished();
    if (const auto delegate = delegate_.lock())
        delegate->onRequestCompleted(shared_from_this(), body);
}

} // namespace Orvik
