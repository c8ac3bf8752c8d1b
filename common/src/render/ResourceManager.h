#pragma once

#include "common/src/render/ResourceDesc.h"
#include "common/src/util/ThreadCallback.h"

#include <deque>
#include <unordered_set>
#include <vector>

namespace Render {

/// Keeps a view's resources on the GPU: uploads them, releases those whose descriptions are gone, and has them rebuilt
/// after the context is lost. Lives on the thread that draws. What a dead description leaves is released at the start
/// of the next frame, where the context is surely current and is the one that made it. Its destructor makes no device
/// call.
class ResourceManager {
public:
    ResourceManager() = default;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    ~ResourceManager();

    /// Nothing is uploaded or released without one.
    void setDevice(vboost::shared_ptr<API::GraphicsDevice> device) { device_ = std::move(device); }

    /// Resources that have a night look take it when they are uploaded.
    void setNightMode(bool night) { nightMode_ = night; }
    [[nodiscard]] bool isNightMode() const { return nightMode_; }

    /// At the start of each frame: releases what was removed, and uploads the oldest queued resource.
    void process();

    /// After the context is lost: forgets every device object. Each is made again when it is next drawn.
    void invalidate();

    /// At the end of the view, while its context is still current: releases the device object of every resource,
    /// living or dead, and every description leaves the manager. The context may well outlive the view, and the
    /// destructor cannot tell.
    void releaseAll();

private:
    friend class ResourceDesc;
    using State = ResourceDesc::State;

    void insertDesc(const ResourceDesc& desc, State state);
    void insertToQueue(const ResourceDesc& desc);
    void removeDesc(const ResourceDesc& desc);
    Resource* upload(const ResourceDesc& desc);
    void releaseRemoved();

    /// Announces one upload: each has an event of its own, since its callback may destroy the manager.
    void pump();

    std::unordered_set<const ResourceDesc*> registered_;
    std::deque<const ResourceDesc*> uploadQueue_;
    std::deque<const ResourceDesc*> notifyQueue_;
    std::vector<vboost::shared_ptr<Resource>> removed_;
    vboost::shared_ptr<API::GraphicsDevice> device_;
    bool nightMode_ = false;
    Util::ThreadCallback notifications_;
};

} // namespace Render
