/*
 * Takes a description into and out of its manager, and makes its resource when first needed.
 */
#include "common/src/render/ResourceDesc.h"

#include "common/src/render/ResourceManager.h"

namespace Render {

void ResourceDesc::loadResource() const
{
    resource_.reset();
    loadedResource();
}

void ResourceDesc::cacheResource(ResourceManager& manager, std::function<void()> onReady) const
{
    // Leaves any earlier registration, so no description is queued twice. After a bare
    // loadResource this does nothing, and the loaded resource stays.
    shutdownResource();
    onReady_ = std::move(onReady);
    manager.insertToQueue(*this);
}

void ResourceDesc::cancelResource() const
{
    if (state_ != State::LINKED)
        shutdownResource();
}

void ResourceDesc::shutdownResource() const
{
    if (manager_)
        manager_->removeDesc(*this);
}

Resource* ResourceDesc::getResource(ResourceManager& manager) const
{
    // An earlier registration wins over the argument.
    if (!manager_)
        manager.insertDesc(*this, State::LINKED);
    return state_ == State::QUEUED ? nullptr : manager_->upload(*this);
}

Resource& ResourceDesc::loadedResource() const
{
    if (!resource_)
        resource_ = factory_->create(*this);
    resource_->load();
    return *resource_;
}

} // namespace Render
