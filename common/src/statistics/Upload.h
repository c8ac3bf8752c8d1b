#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "common/src/network/ServiceTask.h"

#include <functional>
#include <list>

namespace Statistics {

/// A POST of whose reply only the status matters.
class Upload : public Network::ServiceTask {
public:
    /// Only status 200 counts as accepted. It may destroy whatever holds the upload.
    using Completion = std::function<void(bool accepted)>;

    /// Without `untilSent` an upload that found no network completes as not accepted. With it, it completes only once
    /// it has been sent, when the network returns.
    void setCompletion(Completion completion, bool untilSent = false)
    {
        completion_ = std::move(completion);
        untilSent_ = untilSent;
    }

    /// The server only acknowledges an upload.
    static constexpr Pal::SizeCap REPLY_CAP{"upload reply", Pal::MIB};

    [[nodiscard]] Pal::SizeCap getReplyCap() const final { return REPLY_CAP; }
    void onBytesReceived(const std::vector<unsigned char>& /*bytes*/) final {}
    void onFinished(int status) override;

private:
    Completion completion_;
    bool untilSent_ = false;
};

/// Holds uploads until they have been sent, or have failed with a network. Beyond MAX_HELD the oldest is cancelled,
/// with a log line: uploads pile up so only while there is no network. Its destruction cancels them.
class UploadsInFlight {
public:
    static constexpr std::size_t MAX_HELD = 8;

    void submit(const vboost::shared_ptr<Upload>& upload,
                int maxRetries = Network::NetworkTaskBasicRetryPolicy::DEFAULT_RETRIES);
    void cancelAll() { holders_.clear(); }

private:
    std::list<Network::NetworkTaskHolder> holders_;
};

} // namespace Statistics
