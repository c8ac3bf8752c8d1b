#include "common/src/render/gles1/Objects.h"

#include "common/src/render/Image.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace Render::API::GLES1 {

namespace {

constexpr std::array<GLenum, 5> TEXTURE_FORMAT = {GL_RGB, GL_RGBA, GL_ALPHA, GL_LUMINANCE, GL_PALETTE8_RGB8_OES};

void setFilter(TextureFilter filter)
{
    const GLint magnifying = filter == TextureFilter::NEAREST ? GL_NEAREST : GL_LINEAR;
    const bool mipmapped = filter == TextureFilter::MIPMAP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : magnifying);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnifying);
}

std::size_t bytesPerPixel(GLenum format)
{
    return format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
}

/// Uploads each halving of the bound texture's first level down to one pixel, every pixel the mean of the two by two
/// that it covers. Done here rather than through GL_GENERATE_MIPMAP because Mesa then made every frame that sampled
/// such a texture wake its fill threads in the middle of the frame, in some processes.
void uploadSmallerLevels(int width, int height, GLenum format, const std::uint8_t* pixels)
{
    const std::size_t channels = bytesPerPixel(format);
    std::vector<std::uint8_t> larger;
    std::vector<std::uint8_t> smaller;
    for (GLint level = 1; width > 1 || height > 1; ++level) {
        const int halfWidth = std::max(width / 2, 1);
        const int halfHeight = std::max(height / 2, 1);
        if (pixels) {
            const auto at = [&](int column, int row, std::size_t channel) {
                const auto offset = (static_cast<std::size_t>(std::min(row, height - 1)) * width +
                                     static_cast<std::size_t>(std::min(column, width - 1))) *
                                        channels +
                                    channel;
                return unsigned{pixels[offset]};
            };
            smaller.resize(channels * halfWidth * halfHeight);
            auto* out = smaller.data();
            for (int row = 0; row < halfHeight; ++row) {
                for (int column = 0; column < halfWidth; ++column) {
                    for (std::size_t channel = 0; channel < channels; ++channel) {
                        const unsigned sum = at(2 * column, 2 * row, channel) + at(2 * column + 1, 2 * row, channel) +
                                             at(2 * column, 2 * row + 1, channel) +
                                             at(2 * column + 1, 2 * row + 1, channel);
                        *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
                    }
                }
            }
            larger.swap(smaller);
            pixels = larger.data();
        }
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), halfWidth, halfHeight, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        width = halfWidth;
        height = halfHeight;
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
    , mipmapped_(filter == TextureFilter::MIPMAP)
{
    glGenTextures(1, &name_);
    bind();
    setFilter(filter);
    setWrap(GL_TEXTURE_WRAP_S, wrapS);
    setWrap(GL_TEXTURE_WRAP_T, wrapT);
    if (format == TextureFormat::PALETTED) {
        if (mipmapped_)
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format_, width, height, 0, Image::PALETTE_BYTES + width * height,
                               pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format_), width, height, 0, format_, GL_UNSIGNED_BYTE,
                     pixels);
        if (mipmapped_)
            uploadSmallerLevels(width, height, format_, static_cast<const std::uint8_t*>(pixels));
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
    // Only a part is known here, so GL makes the smaller levels again.
    if (mipmapped_)
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format_, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Render::API::GLES1
