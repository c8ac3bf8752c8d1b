/*
 * Carries descriptions from the upload queue, through the notify queue, to the linked state.
 * process uploads one and posts an event, in which pump runs the callback. The containers hold
 * bare pointers, so a description must leave through removeDesc, which relies on its state to find
 * its queue.
 */
#include "common/src/render/ResourceManager.h"

#include <utility>

namespace Render {

ResourceManager::~ResourceManager()
{
    // The set is read afresh each time, since removing one description may destroy others.
    while (!registered_.empty())
        removeDesc(**registered_.begin());
}

void ResourceManager::process()
{
    if (!device_)
        return;
    releaseRemoved();
    if (uploadQueue_.empty())
        return;

    const ResourceDesc& desc = *uploadQueue_.front();
    uploadQueue_.pop_front();
    upload(desc);
    desc.state_ = State::AWAITING_NOTIFICATION;
    notifyQueue_.push_back(&desc);
    notifications_.post([this] { pump(); });
}

void ResourceManager::invalidate()
{
    // Nothing is released: in the new context the old names may belong to other objects.
    std::vector<vboost::shared_ptr<Resource>> lost;
    // Collected rather than destroyed here, since a dying resource may change registered_ under
    // the loop. Queued ones have no device objects yet and keep their loaded data.
    for (const ResourceDesc* desc : registered_) {
        if (desc->state_ != State::QUEUED)
            lost.push_back(std::move(desc->resource_));
    }

    // A resource may own further descriptions, which leave when it goes.
    lost.clear();
    while (!removed_.empty())
        std::exchange(removed_, {}).clear();
}

void ResourceManager::releaseAll()
{
    while (!registered_.empty())
        removeDesc(**registered_.begin());
    releaseRemoved();
}

void ResourceManager::insertDesc(const ResourceDesc& desc, State state)
{
    registered_.insert(&desc);
    desc.manager_ = this;
    desc.state_ = state;
}

void ResourceManager::insertToQueue(const ResourceDesc& desc)
{
    insertDesc(desc, State::QUEUED);
    uploadQueue_.push_back(&desc);
}

void ResourceManager::removeDesc(const ResourceDesc& desc)
{
    // Kept to the end, since the callback may hold the last reference to the description.
    const auto onReady = std::exchange(desc.onReady_, nullptr);
    auto resource = std::move(desc.resource_);
    const State state = std::exchange(desc.state_, State::UNREGISTERED);
    desc.manager_ = nullptr;
    registered_.erase(&desc);

    if (state == State::QUEUED)
        std::erase(uploadQueue_, &desc);
    else if (resource)
        removed_.push_back(std::move(resource));
    if (state == State::AWAITING_NOTIFICATION)
        std::erase(notifyQueue_, &desc);
}

Resource* ResourceManager::upload(const ResourceDesc& desc)
{
    if (!device_)
        return nullptr;
    Resource& resource = desc.loadedResource();
    resource.cache(*device_);
    return &resource;
}

void ResourceManager::releaseRemoved()
{
    if (!device_)
        return;
    // The list is emptied first: resources dying with it may add to removed_, to be released next
    // time.
    for (const auto& resource : std::exchange(removed_, {}))
        resource->clear(*device_);
}

void ResourceManager::pump()
{
    // A cancelled upload leaves its event behind: with A cancelled before B, A's event announces B
    // and B's finds nothing.
    if (notifyQueue_.empty())
        return;
    const ResourceDesc& desc = *notifyQueue_.front();
    notifyQueue_.pop_front();
    // All is settled before the callback, which may destroy the description or the manager;
    // neither is touched after it.
    desc.state_ = State::LINKED;
    if (const auto onReady = std::exchange(desc.onReady_, nullptr))
        onReady();
}

} // namespace Render
