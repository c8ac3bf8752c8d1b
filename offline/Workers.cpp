/*
 * Starts each shared worker on first request, and cancels a queue by swapping its batch before
 * waiting on the old one.
 */
#include "offline/Workers.h"

#include <algorithm>
#include <utility>

namespace CacheDownload {

namespace {

Worker started(Worker& slot)
{
    if (!slot)
        slot = Tasking::TaskManager::create();
    return slot;
}

} // namespace

Worker WorkerFactory::getExtractorWorker()
{
    // An unstarted slot has a use count of 0 and an idle started one 1, so unstarted slots are
    // taken first.
    return started(*std::min_element(extractorWorkers_.begin(), extractorWorkers_.end(),
                                     [](const Worker& a, const Worker& b) { return a.use_count() < b.use_count(); }));
}

Worker WorkerFactory::getDownloadWorker()
{
    return started(downloadWorker_);
}

void WorkQueue::cancelAll()
{
    // Scheduled tasks keep the old batch and see its flag; later ones count from zero in the new
    // one.
    const auto batch = std::exchange(batch_, vboost::make_shared<Batch>());
    batch->cancelled = true;
    const std::lock_guard waitForRunningTask(batch->running);
}

} // namespace CacheDownload
