#pragma once

#include "pal/vboost/vboost.h"

#include <functional>
#include <vector>

namespace Orvik {

/// Decides in which order pending requests are served.
template <class Request>
class DataRequestComparer {
public:
    virtual ~DataRequestComparer() = default;

    /// Reorders the requests in place, the most wanted first.
    virtual void sort(std::vector<vboost::shared_ptr<Request>>& requests) = 0;
};

/// A stage of the tile pipeline: it accepts requests and later reports the finished ones to its listeners.
/// Main thread only; always owned by a shared pointer.
template <class Request>
class AsyncDataSource : public vboost::enable_shared_from_this<AsyncDataSource<Request>> {
public:
    using RequestPtr = vboost::shared_ptr<Request>;
    using Requests = std::vector<RequestPtr>;
    using Listener = std::function<void(const Requests&)>;
    using ComparerPtr = vboost::shared_ptr<DataRequestComparer<Request>>;

    AsyncDataSource() = default;
    AsyncDataSource(const AsyncDataSource&) = delete;
    AsyncDataSource& operator=(const AsyncDataSource&) = delete;
    virtual ~AsyncDataSource() = default;

    virtual void addToLoadingQueue(const RequestPtr& request) = 0;
    virtual void cancelLoadingRequests(const Requests& requests) = 0;
    virtual void cancelAllLoadingRequests() = 0;

    /// Starts what was queued.
    virtual void flushLoadingQueue() = 0;

    /// Listeners are never removed: each must outlive the source, or go together with it.
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    void setComparer(ComparerPtr comparer) { comparer_ = std::move(comparer); }

protected:
    /// Hands finished requests to every listener, in the order they were added.
    void ready(const Requests& requests)
    {
        const auto keepAlive = this->shared_from_this();
        for (const Listener& listener : listeners_)
            listener(requests);
    }

    /// Without a comparer the order stays as it is.
    void sort(Requests& requests) const
    {
        if (comparer_)
            comparer_->sort(requests);
    }

private:
    ComparerPtr comparer_;
    std::vector<Listener> listeners_;
};

} // namespace Orvik
