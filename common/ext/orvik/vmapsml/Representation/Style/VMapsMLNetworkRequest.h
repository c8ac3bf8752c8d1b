#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "pal/core/SizeCap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvik {

class VMapsMLNetworkRequestDelegate;

/// One GET of a markup resource from the default host, at the lowest priority. Must be owned by a shared pointer;
/// releasing it cancels the transfer. Lives on the thread that submits it.
class VMapsMLNetworkRequest : public vboost::enable_shared_from_this<VMapsMLNetworkRequest> {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLNetworkRequest>;

    /// A few styles of markup, packed or not, and again once unpacked: real ones have some kilobytes.
    static constexpr Pal::SizeCap REPLY_CAP{"style reply", 8 * Pal::MIB};

    /// The creator's own data about a request.
    struct State {
        virtual ~State() = default;
    };

    /// `path` must have a query already, to which the uuid is added. `delegate` is held weakly.
    VMapsMLNetworkRequest(std::string path, const vboost::shared_ptr<VMapsMLNetworkRequestDelegate>& delegate,
                          vboost::shared_ptr<State> state);

    /// Starts afresh, cancelling a transfer that is under way.
    void submit();
    void cancel() { task_.cancel(); }

    [[nodiscard]] const vboost::shared_ptr<State>& getState() const { return state_; }

private:
    friend class VMapsMLNetworkRequestInternal;

    void onFinished(std::vector<uint8_t> body);

    std::string path_;
    vboost::weak_ptr<VMapsMLNetworkRequestDelegate> delegate_;
    vboost::shared_ptr<State> state_;
    Network::NetworkTaskHolder task_;
};

class VMapsMLNetworkRequestDelegate {
public:
    virtual ~VMapsMLNetworkRequestDelegate() = default;

    /// Also called after a failure, with whatever arrived: the delegate judges the body.
    virtual void onRequestCompleted(const VMapsMLNetworkRequest::SharedPtr& request,
                                    const std::vector<uint8_t>& body) = 0;
};

} // namespace Orvik
