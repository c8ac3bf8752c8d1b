#pragma once

#include "common/src/math/Matrix.h"
#include "common/src/math/Quat.h"
#include "common/src/render/api/GraphicsDevice.h"
#include "pal/vboost/vboost.h"

#include <string_view>

class Camera;
struct RenderObjects;

namespace Render {
class ResourceManager;
}

/// Draws the map. World positions reach it relative to the camera's position, where floats are precise enough.
/// It makes its device in the first `beginFrame`, and again after `onContextLost`; everything that draws or sets a
/// matrix belongs between a `beginFrame` and the end of that frame. Main thread only.
class Renderer {
public:
    static constexpr Math::Color DAY_BACKGROUND{255, 255, 255, 0};
    static constexpr Math::Color NIGHT_BACKGROUND{49, 48, 44, 0};

    /// Which point of a box an anchor stands for; its left and top edges by default.
    enum Alignment { ALIGN_HCENTER = 0x01, ALIGN_VCENTER = 0x02, ALIGN_BOTTOM = 0x08, ALIGN_RIGHT = 0x20 };

    /// The manager and the camera must be there for as long as the renderer draws.
    explicit Renderer(Render::ResourceManager& resourceManager) : resourceManager_(resourceManager) {}
    void setCamera(const Camera* camera) { camera_ = camera; }

    /// Sets the background, and the look of the tiles that are uploaded from now on.
    void setNightMode(bool night);

    /// Clears the surface and gives the resource manager its turn.
    void beginFrame();
    void paintMap(const RenderObjects& objects);
    void endFrame() { setWorld(Vertex2i()); }

    /// Gives the device up, which also ends a frame that is being painted. A resource manager that lives on must be
    /// invalidated too.
    void onContextLost();

    /// Each of these places what is drawn next. `zScale` multiplies heights, and `mapProjection` picks the camera's
    /// flattened projection rather than its true one.
    void setWorld(const Matrix& world, float zScale, bool mapProjection);
    void setWorld(const Vertex2i& origin, float zScale = 1) { setWorldTranslated(origin, zScale, true); }
    void setWorld(const Vertex2i& origin, const Quat& rotation);
    void setWorldTranslated(const Vertex2i& origin, float zScale, bool mapProjection);
    void setWorldUnscaled(const Vertex2i& origin, const Quat& rotation, const Vertex3f& scale);
    void setUnmovedView();

    /// Goes back to the last world that was set.
    void set3DProj();

    /// What is drawn next is in pixels from the top left.
    void set2DProj();

    /// In pixels from the top left; an empty rectangle ends the clipping.
    void setClippingRect(const vboost::rect_base_t<int>& rect);

    /// "Color", "Texture", "Font" or "Lighting"; empty for any other name.
    [[nodiscard]] vboost::shared_ptr<Render::API::Program> createProgram(std::string_view name) const;

    /// Turns an anchor into the top-left corner of its box.
    static void adjustAlignPosition(float& x, float& y, float width, float height, int alignment);

    [[nodiscard]] const Camera& getCamera() const { return *camera_; }
    [[nodiscard]] Render::ResourceManager& getResourceManager() const { return resourceManager_; }
    [[nodiscard]] Render::API::GraphicsDevice& getDevice() const { return *device_; }

    /// Counters for drawing code that wants to report its cost. The triangles start from 0 in each frame.
    void addTrianglesPerFrame(int count) { trianglesPerFrame_ += count; }
    void addBufferMemory(int bytes) { vertexMemory_ += bytes; }
    void addTextureMemory(int bytes) { textureMemory_ += bytes; }
    [[nodiscard]] int getTrianglesPerFrame() const { return trianglesPerFrame_; }
    [[nodiscard]] int getVertexMemory() const { return vertexMemory_; }
    [[nodiscard]] int getTextureMemory() const { return textureMemory_; }

private:
    void initContext();
    void paintGround(const RenderObjects& objects);
    void loadMatrix(const Matrix& matrix);

    Render::ResourceManager& resourceManager_;
    const Camera* camera_ = nullptr;
    vboost::shared_ptr<Render::API::GraphicsDevice> device_;
    vboost::shared_ptr<Render::API::Program> program_;
    Matrix worldViewProjection_;
    int trianglesPerFrame_ = 0;
    int vertexMemory_ = 0;
    int textureMemory_ = 0;
};
