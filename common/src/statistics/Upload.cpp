#include "common/src/statistics/Upload.h"

#include "common/src/util/Logger.h"

namespace Statistics {

void Upload::onFinished(int status)
{
    // The network manager keeps it while it is held, and sends it again when the network returns.
    if (untilSent_ && status == Network::STATUS_NO_CONNECTIVITY)
        return;
    if (completion_)
        completion_(status == Network::HTTP_OK);
}

void UploadsInFlight::submit(const vboost::shared_ptr<Upload>& upload, int maxRetries)
{
    using Policy = Network::NetworkTaskBasicRetryPolicy;

    if (holders_.size() == MAX_HELD) {
        Logger::log(Logger::LEVEL_WARNING, "UploadsInFlight::submit()[cancelled the oldest of %zu uploads]",
                    MAX_HELD + 1);
        holders_.pop_front();
    }
    const auto holder = holders_.emplace(holders_.end());
    upload->setCompletion(
        [this, holder](bool /*accepted*/) {
            holder->onFinished();
            holders_.erase(holder);
        },
        /*untilSent=*/true);
    holder->submit(upload, vboost::make_shared<Policy>(Policy::DEFAULT_DELAY_MS, maxRetries));
}

} // namespace Statistics
