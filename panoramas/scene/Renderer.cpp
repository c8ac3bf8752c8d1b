/*
 * Carries the scene's drawing to the graphics device. beginFrame has to come first, since it
 * creates the device that the other methods of Renderer use. Program, projection, colour, texture
 * and mesh are then set on the device ahead of the draw that needs them.
 */
#include "panoramas/scene/Renderer.h"

#include "common/src/render/ResourceManager.h"
#include "panoramas/scene/Camera.h"

namespace StreetView {

using namespace Render::API;

namespace {

constexpr Math::Color BACKGROUND{64, 64, 64, 1};
constexpr unsigned MATRIX_FLOATS = 16;

} // namespace

Render::Texture makeTexture(unsigned side, Math::Color (*colorAt)(int column, int row))
{
    IO::Bytes pixels;
    // Row by row, four bytes a pixel: with a side of 16, i = 35 is column 3 of row 2.
    for (unsigned i = 0; i < side * side; ++i) {
        const Math::Color color = colorAt(static_cast<int>(i % side), static_cast<int>(i / side));
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return {Render::Texture::Accessor::createRawBytesAccessor(false, std::move(pixels), side, side, Image::RGBA_BITS),
            TextureFilter::MIPMAP, TextureWrap::CLAMP, TextureWrap::CLAMP};
}

void Renderer::beginFrame()
{
    // Happens once, at the first frame. Until then device_ is null, so a Renderer can exist before
    // there is anything to draw on.
    if (!device_) {
        device_ = GraphicsDevice::create();
        resources_.setDevice(device_);
        textureProgram_ = device_->createProgram(ProgramNames::TEXTURE);
        colorProgram_ = device_->createProgram(ProgramNames::COLOR);
    }
    device_->startFrame(BACKGROUND, static_cast<int>(camera_.getWidth()), static_cast<int>(camera_.getHeight()));
    // Each frame starts with the texture program, whichever the last one ended with.
    setProgram(Program::TEXTURE);
}

void Renderer::setWorld(const Matrix& world)
{
    // The world matrix acts before the camera's. The product is taken now, so a later turn of the
    // camera needs another call.
    setProjection(world * camera_.getViewProjection());
}

void Renderer::set2DProj()
{
    const Vertex2f half = Vertex2f(camera_.getWidth(), camera_.getHeight()) / 2;
    Matrix flat;
    // Bottom and top are swapped to make y grow downward, as in Camera::project. At 800 by 600 the
    // top-left corner is (-400, -300).
    flat.setOrtho(-half.x, half.x, half.y, -half.y, 0, 1);
    setProjection(flat);
}

void Renderer::setProgram(Program program)
{
    device_->setProgram(program == Program::TEXTURE ? textureProgram_ : colorProgram_);
}

void Renderer::setColor(const Rgba& color)
{
    device_->setConstant(UniformConstants::UNIFORM_COLOR, color.data(), color.size());
}

void Renderer::setTexture(const Render::Texture& texture)
{
    device_->setTexture(0, texture.getDeviceTexture(resources_).get());
}

void Renderer::setMesh(const Mesh& mesh)
{
    device_->setVertexDeclaration(TexturedVertex::getDeclaration());
    mesh.vertices.bind(resources_, *device_);
    mesh.indices.bind(resources_, *device_);
}

void Renderer::drawTriangles(int firstIndex, int indexCount)
{
    // The count is of indices, three to a triangle, in the mesh that setMesh bound.
    device_->drawIndexedPrimitives(PrimitiveType::TRIANGLES, firstIndex, indexCount);
}

void Renderer::drawMesh(const Mesh& mesh)
{
    setMesh(mesh);
    drawTriangles(0, static_cast<int>(mesh.indices.getIndices().size()));
}

void Renderer::renderTexture(const Vertex2f& topLeft, const Vertex2f& size, const Render::Texture& texture)
{
    texture.getDeviceTexture(resources_).drawQuad(*device_, Render::cornersOf(topLeft, topLeft + size));
}

void Renderer::setProjection(const Matrix& projection)
{
    // setWorld and set2DProj both write this constant, so the later call replaces the earlier.
    device_->setConstant(UniformConstants::UNIFORM_MATRIX_WVP, projection(), MATRIX_FLOATS);
}

} // namespace StreetView
