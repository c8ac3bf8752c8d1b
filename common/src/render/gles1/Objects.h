#pragma once

#include "common/src/render/api/GraphicsResource.h"

#include <GLES/gl.h>

#include <cstddef>

namespace Render::API::GLES1 {

/// A GL buffer object for static data. Every operation but `bind` leaves the target unbound.
class BufferObject {
public:
    BufferObject(GLenum target, std::size_t byteCount, const void* bytes);

    void bind() const { glBindBuffer(target_, name_); }
    void write(std::size_t byteOffset, std::size_t byteCount, const void* bytes) const;
    void release();

private:
    GLenum target_;
    GLuint name_ = 0;
};

class VertexBufferImpl final : public VertexBuffer {
public:
    VertexBufferImpl(unsigned byteCount, const void* bytes) : buffer_(GL_ARRAY_BUFFER, byteCount, bytes) {}

    void bind() const { buffer_.bind(); }
    void release() override { buffer_.release(); }
    void setData(const void* bytes, unsigned byteOffset, unsigned byteCount) override;

private:
    BufferObject buffer_;
};

class IndexBufferImpl final : public IndexBuffer {
public:
    IndexBufferImpl(unsigned count, const std::uint16_t* indices);

    void bind() const { buffer_.bind(); }
    void release() override { buffer_.release(); }
    void setIndices(const std::uint16_t* indices, unsigned firstIndex, unsigned count) override;

private:
    BufferObject buffer_;
};

class Texture2DImpl final : public Texture2D {
public:
    Texture2DImpl(int width, int height, TextureFormat format, TextureFilter filter, TextureWrap wrapS,
                  TextureWrap wrapT, const void* pixels);

    void bind() const { glBindTexture(GL_TEXTURE_2D, name_); }
    void release() override;
    void setSubData(const void* pixels, int x, int y, int width, int height) override;

private:
    GLenum format_;
    GLuint name_ = 0;
};

} // namespace Render::API::GLES1
