#include "common/src/statistics/Upload.h"

namespace Statistics {

void Upload::onFinished(int status)
{
    if (completion_)
        completion_(status == Network::HTTP_OK);
}

void UploadsInFlight::submit(const vboost::shared_ptr<Upload>& upload, int maxRetries)
{
    using Policy = Network::NetworkTaskBasicRetryPolicy;

    const auto holder = holders_.emplace(holders_.end());
    upload->setCompletion([this, holder](bool /*accepted*/) {
        holder->onFinished();
        holders_.erase(holder);
    });
    holder->submit(upload, vboost::make_shared<Policy>(Policy::DEFAULT_DELAY_MS, maxRetries));
}

} // namespace Statistics
