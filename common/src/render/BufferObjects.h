#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/render/ResourceDesc.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Render {

/// Static vertices on the device. The copy in memory stays, for the upload after a lost context.
class VertexBufferObject final : public ResourceDesc {
public:
    VertexBufferObject(const void* bytes, std::size_t byteCount);

    [[nodiscard]] IO::ByteSpan getBytes() const { return bytes_; }

    /// Makes this the device's vertex buffer, uploading it on first use.
    void bind(ResourceManager& manager, API::GraphicsDevice& device) const;

private:
    IO::Bytes bytes_;
};

/// The same for indices.
class IndexBufferObject final : public ResourceDesc {
public:
    explicit IndexBufferObject(std::span<const std::uint16_t> indices);

    [[nodiscard]] std::span<const std::uint16_t> getIndices() const { return indices_; }

    void bind(ResourceManager& manager, API::GraphicsDevice& device) const;

private:
    std::vector<std::uint16_t> indices_;
};

} // namespace Render
