#include "common/src/render/gles1/Objects.h"

#include "common/src/render/Image.h"

#include <array>
#include <utility>

namespace Render::API::GLES1 {

namespace {

constexpr std::array<GLenum, 5> TEXTURE_FORMAT = {GL_RGB, GL_RGBA, GL_ALPHA, GL_LUMINANCE, GL_PALETTE8_RGB8_OES};

/// An unknown filter sets nothing, and GL's own defaults stay.
void setFilter(TextureFilter filter)
{
    switch (filter) {
    case TextureFilter::NEAREST:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    case TextureFilter::LINEAR:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case TextureFilter::MIPMAP:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        break;
    }
}

void setWrap(GLenum axis, TextureWrap wrap)
{
    glTexParameteri(GL_TEXTURE_2D, axis, wrap == TextureWrap::CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

} // namespace

BufferObject::BufferObject(GLenum target, std::size_t byteCount, const void* bytes) : target_(target)
{
    glGenBuffers(1, &name_);
    bind();
    glBufferData(target_, static_cast<GLsizeiptr>(byteCount), bytes, GL_STATIC_DRAW);
    glBindBuffer(target_, 0);
}

void BufferObject::write(std::size_t byteOffset, std::size_t byteCount, const void* bytes) const
{
    bind();
    glBufferSubData(target_, static_cast<GLintptr>(byteOffset), static_cast<GLsizeiptr>(byteCount), bytes);
    glBindBuffer(target_, 0);
}

void BufferObject::release()
{
    const GLuint name = std::exchange(name_, 0);
    glDeleteBuffers(1, &name);
}

void VertexBufferImpl::setData(const void* bytes, unsigned byteOffset, unsigned byteCount)
{
    buffer_.write(byteOffset, byteCount, bytes);
}

IndexBufferImpl::IndexBufferImpl(unsigned count, const std::uint16_t* indices)
    : buffer_(GL_ELEMENT_ARRAY_BUFFER, count * sizeof(*indices), indices)
{}

void IndexBufferImpl::setIndices(const std::uint16_t* indices, unsigned firstIndex, unsigned count)
{
    buffer_.write(firstIndex * sizeof(*indices), count * sizeof(*indices), indices);
}

Texture2DImpl::Texture2DImpl(int width, int height, TextureFormat format, TextureFilter filter, TextureWrap wrapS,
                             TextureWrap wrapT, const void* pixels)
    : format_(TEXTURE_FORMAT[static_cast<std::size_t>(format)])
{
    glGenTextures(1, &name_);
    bind();
    setFilter(filter);
    setWrap(GL_TEXTURE_WRAP_S, wrapS);
    setWrap(GL_TEXTURE_WRAP_T, wrapT);
    if (format == TextureFormat::PALETTED) {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format_, width, height, 0, Image::PALETTE_BYTES + width * height,
                               pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format_), width, height, 0, format_, GL_UNSIGNED_BYTE,
                     pixels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture2DImpl::release()
{
    const GLuint name = std::exchange(name_, 0);
    glDeleteTextures(1, &name);
}

void Texture2DImpl::setSubData(const void* pixels, int x, int y, int width, int height)
{
    bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format_, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Render::API::GLES1
