/*
 * Gives vertex and index descriptions their device buffers through one resource template. A
 * description is built with the factory for its resource type, and bind() fetches the resource
 * from the manager and sets its buffer on the device. Uploads read from the description's own
 * copy, so a buffer can be made again after it was cleared.
 */
#include "common/src/render/BufferObjects.h"

#include "common/src/render/api/GraphicsDevice.h"

namespace Render {

namespace {

auto createBuffer(API::GraphicsDevice& device, const VertexBufferObject& desc)
{
    return device.createVertexBuffer(static_cast<unsigned>(desc.getBytes().size()), desc.getBytes().data());
}

auto createBuffer(API::GraphicsDevice& device, const IndexBufferObject& desc)
{
    // The size here is a count of indices, not of bytes: three indices pass 3, though they take
    // six bytes.
    return device.createIndexBuffer(static_cast<unsigned>(desc.getIndices().size()), desc.getIndices().data());
}

template <typename Desc, typename Buffer>
class BufferResource final : public Resource {
public:
    using Factory = ResourceFactoryOf<Desc, BufferResource>;

    explicit BufferResource(const Desc& desc) : desc_(desc) {}

    // Null when the manager yields no resource, and bind() then passes that null on to the device.
    static vboost::shared_ptr<Buffer> bufferOf(const Desc& desc, ResourceManager& manager)
    {
        const auto* resource = desc.template getResource<BufferResource>(manager);
        return resource ? resource->buffer_ : nullptr;
    }

private:
    void doCache(API::GraphicsDevice& device) override { buffer_ = createBuffer(device, desc_); }

    void doClear(API::GraphicsDevice& /*device*/) override
    {
        // Released explicitly, because a shared pointer held elsewhere would keep the object alive
        // past the reset.
        buffer_->release();
        buffer_.reset();
    }

    // A reference and not a copy, so the description must outlive its resource.
    const Desc& desc_;
    vboost::shared_ptr<Buffer> buffer_;
};

using VertexBufferResource = BufferResource<VertexBufferObject, API::VertexBuffer>;
using IndexBufferResource = BufferResource<IndexBufferObject, API::IndexBuffer>;

} // namespace

VertexBufferObject::VertexBufferObject(const void* bytes, std::size_t byteCount)
    : ResourceDesc(vboost::make_shared<VertexBufferResource::Factory>())
    , bytes_(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + byteCount)
{}

void VertexBufferObject::bind(ResourceManager& manager, API::GraphicsDevice& device) const
{
    device.setVertexBuffer(VertexBufferResource::bufferOf(*this, manager));
}

IndexBufferObject::IndexBufferObject(std::span<const std::uint16_t> indices)
    : ResourceDesc(vboost::make_shared<IndexBufferResource::Factory>())
    , indices_(indices.begin(), indices.end())
{}

void IndexBufferObject::bind(ResourceManager& manager, API::GraphicsDevice& device) const
{
    device.setIndexBuffer(IndexBufferResource::bufferOf(*this, manager));
}

} // namespace Render
