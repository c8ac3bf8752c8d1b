#pragma once

#include <cstdint>

namespace Render::API {

/// A device or something it made. Destruction frees no GPU memory, because the context may be gone by then: the owner
/// calls `release` while it is current. Releasing twice is harmless.
class GraphicsResource {
public:
    GraphicsResource() = default;
    GraphicsResource(const GraphicsResource&) = delete;
    GraphicsResource& operator=(const GraphicsResource&) = delete;
    virtual ~GraphicsResource() = default;

    virtual void release() = 0;
};

class VertexBuffer : public GraphicsResource {
public:
    virtual void setData(const void* bytes, unsigned byteOffset, unsigned byteCount) = 0;
};

class IndexBuffer : public GraphicsResource {
public:
    virtual void setIndices(const std::uint16_t* indices, unsigned firstIndex, unsigned count) = 0;
};

enum class TextureFormat {
    RGB,
    RGBA,
    ALPHA,
    LUMINANCE,
    PALETTED, ///< 256 RGB entries, then an index for each pixel.
};

enum class TextureFilter { NEAREST, LINEAR, MIPMAP };

enum class TextureWrap { REPEAT, CLAMP };

class Texture2D : public GraphicsResource {
public:
    /// The pixels are in the texture's own format, in rows without padding.
    virtual void setSubData(const void* pixels, int x, int y, int width, int height) = 0;
};

class Program : public GraphicsResource {};

} // namespace Render::API
