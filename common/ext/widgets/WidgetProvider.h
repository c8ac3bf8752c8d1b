#pragma once

#include "common/ext/widgets/WidgetHandler.h"
#include "common/ext/widgets/WidgetInfo.h"

#include <deque>

namespace Widget {

class WidgetProviderTask;

/// The front of the widget engine: reads packages and layers, one request at a time and in the order asked. A request
/// that fails before any work starts is answered from inside the call. Must be owned by a shared pointer, or each
/// request throws `vboost::bad_weak_ptr`; releasing it cancels everything. Main thread only.
class WidgetProvider : public vboost::enable_shared_from_this<WidgetProvider> {
public:
    WidgetProvider(vboost::shared_ptr<WidgetHandler> handler, float scale) : handler_(std::move(handler)), scale_(scale)
    {}

    void requestWidgetDescription(const WidgetInfo& info);
    /// Leaves out the packages that cannot be read; it is an error when that is all of them.
    void requestWidgetDescriptions(std::vector<WidgetInfo> infos);
    /// Describes the packages on removable storage. Finding none is no error.
    void requestCustomWidgetDescriptions();
    void requestWidgetConfig(const WidgetInfo& info);
    /// The download of a public-transport layer is retried without limit, and holds up the later requests meanwhile.
    void requestWidgetLayer(const WidgetInfo& info, const LayerRequestActionInfo& action);

    /// None of the requests made so far will be answered.
    void cancelAll();

    [[nodiscard]] float getScale() const { return scale_; }

private:
    friend class WidgetProviderTask;

    static constexpr uint32_t FIRST_RETRY_TIMEOUT_S = 5;

    /// Throws `vboost::bad_weak_ptr` when no shared pointer owns the provider, which could then answer nothing.
    [[nodiscard]] vboost::weak_ptr<WidgetProvider> weakSelf();
    void scheduleTask(const vboost::shared_ptr<WidgetProviderTask>& task);
    void onTaskFinished();
    void startCurrentTask();
    [[nodiscard]] bool isCurrent(const WidgetProviderTask& task) const
    {
        return !tasks_.empty() && tasks_.front().get() == &task;
    }

    vboost::shared_ptr<WidgetHandler> handler_;
    float scale_;
    /// The first is running.
    std::deque<vboost::shared_ptr<WidgetProviderTask>> tasks_;
    /// As the last public-transport layer asked.
    uint32_t retryTimeoutSeconds_ = FIRST_RETRY_TIMEOUT_S;
};

} // namespace Widget
