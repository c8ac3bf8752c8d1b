#pragma once

#include "pal/vboost/vboost.h"

namespace Render {

namespace API {
class GraphicsDevice;
}

class ResourceDesc;

/// The GPU side of a scene object, with the data needed to make it.
class Resource {
public:
    Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource() = default;

    /// Each of these does nothing when its work is already done.
    void load();
    void cache(API::GraphicsDevice& device);
    void clear(API::GraphicsDevice& device);

protected:
    /// Prepares the data in memory, possibly on a worker thread.
    virtual void doLoad() {}

    /// Makes the device objects.
    virtual void doCache(API::GraphicsDevice& device) = 0;

    /// Releases them. The description may be gone by now.
    virtual void doClear(API::GraphicsDevice& device) = 0;

private:
    bool loaded_ = false;
    bool cached_ = false;
};

class ResourceFactory {
public:
    virtual ~ResourceFactory() = default;

    [[nodiscard]] virtual vboost::shared_ptr<Resource> create(const ResourceDesc& desc) const = 0;
};

/// The factory of a description class `Desc` whose resource class `Made` is constructed from a `const Desc&`.
template <typename Desc, typename Made>
class ResourceFactoryOf final : public ResourceFactory {
public:
    [[nodiscard]] vboost::shared_ptr<Resource> create(const ResourceDesc& desc) const override
    {
        return vboost::make_shared<Made>(static_cast<const Desc&>(desc));
    }
};

} // namespace Render
