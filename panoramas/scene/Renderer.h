#pragma once

#include "common/src/math/Matrix.h"
#include "common/src/render/BufferObjects.h"
#include "common/src/render/Texture.h"

#include <array>
#include <span>

namespace StreetView {

class Camera;

using TexturedVertex = Render::API::PositionTexture<Vertex3f>;
using Rgba = std::array<float, 4>;

/// Triangles that stay on the device.
struct Mesh {
    Mesh(std::span<const TexturedVertex> vertexData, std::span<const uint16_t> indexData)
        : vertices(vertexData.data(), vertexData.size_bytes())
        , indices(indexData)
    {}

    Render::VertexBufferObject vertices;
    Render::IndexBufferObject indices;
};

/// A smooth square texture, computed pixel by pixel.
Render::Texture makeTexture(unsigned side, Math::Color (*colorAt)(int column, int row));

inline Vertex2f sizeOf(const Render::Texture& texture)
{
    return {static_cast<float>(texture.getWidth()), static_cast<float>(texture.getHeight())};
}

/// What the viewer's objects draw with. There is no depth test: later drawing covers earlier. The first frame, and the
/// first after a lost context, makes the device. Main thread only.
class Renderer {
public:
    enum class Program { TEXTURE, COLOR };

    Renderer(const Camera& camera, Render::ResourceManager& resources) : camera_(camera), resources_(resources) {}

    /// Clears the screen and sets the texture program.
    void beginFrame();
    void onContextLost() { device_.reset(); }

    /// What follows is placed by this matrix and seen through the camera.
    void setWorld(const Matrix& world);

    /// What follows is in pixels from the centre of the screen, y downward.
    void set2DProj();

    void setProgram(Program program);
    void setColor(const Rgba& color);
    void setTexture(const Render::Texture& texture);
    void setMesh(const Mesh& mesh);
    void drawTriangles(int firstIndex, int indexCount);
    void drawMesh(const Mesh& mesh);

    /// Stretches the whole picture over a rectangle, in its own colours.
    void renderTexture(const Vertex2f& topLeft, const Vertex2f& size, const Render::Texture& texture);

private:
    void setProjection(const Matrix& projection);

    const Camera& camera_;
    Render::ResourceManager& resources_;
    vboost::shared_ptr<Render::API::GraphicsDevice> device_;
    vboost::shared_ptr<Render::API::Program> textureProgram_;
    vboost::shared_ptr<Render::API::Program> colorProgram_;
};

} // namespace StreetView
