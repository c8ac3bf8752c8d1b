/*
 * Queues requests for packages and layers and runs them one at a time. Each request becomes a
 * task; the front one is running, and its report calls the handler, then removes it and starts the
 * next. A task holds its provider only weakly and reports only while it is at the front, which is
 * how cancelling and releasing silence it. Package reads run on the worker, and their results come
 * back through `report`.
 */
#include "common/ext/widgets/WidgetProvider.h"

#include "common/ext/widgets/LayerProviderTask.h"
#include "common/ext/widgets/WidgetPackage.h"
#include "common/src/network/StartupData.h"

namespace Widget {
namespace {

/// Reads from packages on the worker. No result is an error.
template <class Result>
class PackageProviderTask : public WidgetProviderTask {
public:
    using Read = std::function<std::optional<Result>()>;
    using Deliver = std::function<void(WidgetHandler&, const Result&)>;

    PackageProviderTask(vboost::weak_ptr<WidgetProvider> provider, Deliver deliver, Read read)
        : WidgetProviderTask(std::move(provider))
        , deliver_(std::move(deliver))
        , read_(std::move(read))
    {}

    void start() override
    {
        // `read_` is moved away here, so a task can be started only once.
        runOnWorker(std::move(read_), [this](const std::optional<Result>& result) {
            if (result)
                report([&](WidgetHandler& handler) { deliver_(handler, *result); });
            else
                reportError();
        });
    }

private:
    Deliver deliver_;
    Read read_;
};

using DescriptionProviderTask = PackageProviderTask<WidgetDescription>;
using DescriptionsProviderTask = PackageProviderTask<std::vector<WidgetDescription>>;
using ConfigProviderTask = PackageProviderTask<WidgetConfig>;

/// Must be asked on the main thread, which alone may create the start-up data.
std::string clientLocale()
{
    return Startup::StartupData::getInstance()->getLang();
}

} // namespace

void WidgetProvider::requestWidgetDescription(const WidgetInfo& info)
{
    // The locale is fetched now, on the calling thread, and captured by value, because the lambda
    // itself runs on the worker.
    const auto read = [info, locale = clientLocale()] { return getDescription(info, locale); };
    scheduleTask(vboost::make_shared<DescriptionProviderTask>(weakSelf(), &WidgetHandler::onDescriptionObtained, read));
}

void WidgetProvider::requestWidgetDescriptions(std::vector<WidgetInfo> infos)
{
    const auto read = [infos = std::move(infos), locale = clientLocale()] {
        std::vector<WidgetDescription> descriptions = getDescriptions(infos, locale);
        // An empty list becomes no result, which the task reports as an error.
        return descriptions.empty() ? std::nullopt : std::optional(std::move(descriptions));
    };
    scheduleTask(
        vboost::make_shared<DescriptionsProviderTask>(weakSelf(), &WidgetHandler::onDescriptionsObtained, read));
}

void WidgetProvider::requestCustomWidgetDescriptions()
{
    // The list is returned even when empty, and so counts as a result.
    const auto read = [locale = clientLocale()] { return getDescriptions(scanCustomWidgets(), locale); };
    scheduleTask(
        vboost::make_shared<DescriptionsProviderTask>(weakSelf(), &WidgetHandler::onCustomDescriptionsObtained, read));
}

void WidgetProvider::requestWidgetConfig(const WidgetInfo& info)
{
    const auto read = [info] { return getConfig(info); };
    scheduleTask(vboost::make_shared<ConfigProviderTask>(weakSelf(), &WidgetHandler::onConfigObtained, read));
}

void WidgetProvider::requestWidgetLayer(const WidgetInfo& info, const LayerRequestActionInfo& action)
{
    scheduleTask(vboost::make_shared<LayerProviderTask>(weakSelf(), info, action, retryTimeoutSeconds_));
}

vboost::weak_ptr<WidgetProvider> WidgetProvider::weakSelf()
{
    return shared_from_this();
}

void WidgetProvider::cancelAll()
{
    // A running task is not stopped, but it is no longer at the front, so its report goes nowhere.
    // The next request finds an empty queue and starts at once.
    tasks_.clear();
}

void WidgetProvider::scheduleTask(const vboost::shared_ptr<WidgetProviderTask>& task)
{
    tasks_.push_back(task);
    // With more than one task the front is already running, and `onTaskFinished` will get to this
    // one. That includes requests made from inside the handler, as the reporting task leaves the
    // queue only afterwards.
    if (tasks_.size() == 1)
        startCurrentTask();
}

void WidgetProvider::onTaskFinished()
{
    tasks_.pop_front();
    if (!tasks_.empty())
        startCurrentTask();
}

void WidgetProvider::startCurrentTask()
{
    // The task may report at once, and the handler may then destroy the provider.
    const vboost::shared_ptr<WidgetProviderTask> task = tasks_.front();
    task->start();
}

void WidgetProviderTask::report(const std::function<void(WidgetHandler&)>& deliver,
                                std::optional<uint32_t> retryTimeoutSeconds)
{
    // The provider is not held across any call: its owner's letting go must silence it at once.
    const auto self = shared_from_this();
    const auto providerIfCurrent = [this]() -> WidgetProvider* {
        const auto provider = provider_.lock();
        return provider && provider->isCurrent(*this) ? provider.get() : nullptr;
    };

    if (const WidgetProvider* provider = providerIfCurrent()) {
        // The copy keeps the handler alive if it releases the provider, and with it `handler_`,
        // during the call.
        const vboost::shared_ptr<WidgetHandler> handler = provider->handler_;
        deliver(*handler);
    }
    // Needs only a living provider: the timeout is stored even if the task has been cancelled
    // meanwhile.
    if (const auto provider = provider_.lock(); provider && retryTimeoutSeconds)
        provider->retryTimeoutSeconds_ = *retryTimeoutSeconds;
    // Asked again because the handler may have changed the queue. If it cancelled and then
    // requested a configuration, the front is now that new task, and removing it would lose the
    // request.
    if (WidgetProvider* provider = providerIfCurrent())
        provider->onTaskFinished();
}

} // namespace Widget
