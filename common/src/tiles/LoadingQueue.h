#pragma once

#include "common/src/tiles/TileID.h"
#include "pal/vboost/unordered.h"
#include "pal/vboost/vboost.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orvik::Manager {

/// The pending requests of one stage in arrival order, at most one for each tile.
template <class Request>
class LoadingQueue {
public:
    using RequestPtr = vboost::shared_ptr<Request>;
    using Requests = std::vector<RequestPtr>;

    /// A request for a tile that is already queued is dropped, and so never answered.
    void add(const RequestPtr& request)
    {
        if (ids_.insert(request->id).second)
            requests_.push_back(request);
    }

    /// Removes this very object; another request for the same tile stays.
    void removeFromLoadingQueue(const RequestPtr& request)
    {
        if (ids_.count(request->id) == 0)
            return;
        if (const auto found = std::find(requests_.begin(), requests_.end(), request); found != requests_.end()) {
            ids_.erase(request->id);
            requests_.erase(found);
        }
    }

    void removeFromLoadingQueue(const Requests& requests)
    {
        for (const RequestPtr& request : requests)
            removeFromLoadingQueue(request);
    }

    /// Empties the queue and returns what it held.
    Requests takeAll()
    {
        ids_.clear();
        return std::exchange(requests_, {});
    }

    void clear() { takeAll(); }

    /// May be reordered, but not otherwise changed.
    [[nodiscard]] Requests& requests() { return requests_; }

    [[nodiscard]] bool empty() const { return requests_.empty(); }
    [[nodiscard]] size_t size() const { return requests_.size(); }

private:
    vboost::unordered_set<TileID, TileIDHash> ids_;
    Requests requests_;
};

} // namespace Orvik::Manager
