#pragma once

#include "common/src/render/Resource.h"
#include "pal/vboost/vboost.h"

#include <functional>

namespace Render {

class ResourceManager;

/// Base of every scene object that has a `Resource`, which reaches the GPU by one of two roads:
///
/// - queued: `loadResource` on a worker, then `cacheResource`; the manager uploads one resource a frame and calls back;
/// - on the spot: the first `getResource` loads and uploads it.
///
/// All but `loadResource` belongs to the manager's thread. A description and its manager may die in either order.
class ResourceDesc {
public:
    explicit ResourceDesc(vboost::shared_ptr<ResourceFactory> factory) : factory_(std::move(factory)) {}
    ResourceDesc(const ResourceDesc&) = delete;
    ResourceDesc& operator=(const ResourceDesc&) = delete;
    virtual ~ResourceDesc() { shutdownResource(); }

    /// Makes and loads a new resource. Only before the description is given to a manager.
    void loadResource() const;

    /// Queues the upload. `onReady` then runs once from the event pump, never during a frame.
    void cacheResource(ResourceManager& manager, std::function<void()> onReady) const;

    /// Withdraws a queued upload whose callback has not run yet; it then never does.
    void cancelResource() const;

    /// Leaves the manager, whatever the state. The device objects are released at the start of the next frame.
    void shutdownResource() const;

    /// The resource, ready to draw; null while its upload is queued or the manager has no device.
    Resource* getResource(ResourceManager& manager) const;

    template <typename Made>
    Made* getResource(ResourceManager& manager) const
    {
        return static_cast<Made*>(getResource(manager));
    }

    /// Null until `cacheResource` or `getResource`.
    [[nodiscard]] const ResourceManager* getResourceManager() const { return manager_; }

private:
    friend class ResourceManager;

    enum class State { UNREGISTERED, QUEUED, AWAITING_NOTIFICATION, LINKED };

    /// Makes the resource when there is none.
    Resource& loadedResource() const;

    vboost::shared_ptr<ResourceFactory> factory_;

    // Drawing code holds scene objects as constants; their GPU side is a cache.
    mutable vboost::shared_ptr<Resource> resource_;
    mutable ResourceManager* manager_ = nullptr;
    mutable State state_ = State::UNREGISTERED;
    mutable std::function<void()> onReady_;
};

} // namespace Render
