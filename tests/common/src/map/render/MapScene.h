/*
 * Gives map tests a real surface to paint on and read back. FloodContext remembers the colour of
 * the latest draw call and turns it into a pixel buffer in endDraw, so getData has nothing to
 * offer before that. MapScene ties the fixture's camera to a renderer on a surface of 480 by 800
 * pixels. A test fills objects, then frame() paints them and reads the surface, and colorAt picks
 * pixels by their offset from MIDDLE.
 */
#pragma once

#include "common/src/map/overlay/Context.h"
#include "common/src/map/render/RenderObjects.h"
#include "common/src/map/render/Renderer.h"
#include "common/src/render/ResourceManager.h"
#include "common/src/render/gles1/GraphicsDeviceImpl.h"
#include "tests/common/src/map/CameraFixture.h"
#include "tests/support/graphics/Picture.h"

namespace Testing {

/// A drawing context on which the last primitive's colour covers everything.
class FloodContext final : public Overlay::Context {
public:
    FloodContext(int width, int height) : size_(width, height) {}

    void beginDraw() override {}
    void endDraw() override { pixels_ = Picture(size_.x, size_.y, color_).raw(); }
    [[nodiscard]] Vertex2i getSize() const override { return size_; }
    [[nodiscard]] const void* getData() const override { return pixels_.data(); }
    void drawPolyline(Points, float, Math::Color color) override { color_ = color; }
    void drawQuadPolyline(Points, float, Math::Color color) override { color_ = color; }
    void drawTriangles(Points, Math::Color color) override { color_ = color; }

private:
    Vertex2i size_;
    Math::Color color_{0, 0, 0, 0};
    IO::Bytes pixels_;
};

/// The renderer on a real surface. The tile (TILE_X, TILE_Y) of zoom 15 covers the 128 pixels around the middle.
class MapScene : public CameraFixture {
protected:
    static constexpr int ZOOM = 15;
    static constexpr int TILE_X = 40'001;
    static constexpr int TILE_Y = 20'000;
    static constexpr Vertex2i MIDDLE{240, 400};

    MapScene()
    {
        renderer.setCamera(&camera);
        lookAtTile(TILE_X, TILE_Y, ZOOM);
    }

    // Runs before the members are destroyed, so the surface still exists when its errors are asked
    // for.
    ~MapScene() override { EXPECT_FALSE(Render::API::GLES1::GraphicsDeviceImpl::checkError()); }

    void lookAtTile(int x, int y, int zoom, float azimuth = 0)
    {
        // One zoom level deeper a tile is two by two, so the odd index 2 * x + 1 is its middle:
        // 40001 gives 80003.
        look(Positionable::getPosition(2 * x + 1, 2 * y + 1, zoom + 1), static_cast<float>(zoom), azimuth);
    }

    void paint()
    {
        renderer.beginFrame();
        renderer.paintMap(objects);
    }

    Picture frame()
    {
        paint();
        return Picture::of(surface);
    }

    /// The colour that a new frame has at an offset from its middle.
    Math::Color colorAt(int dx, int dy) { return colorAt(frame(), dx, dy); }
    static Math::Color colorAt(const Picture& picture, int dx, int dy)
    {
        return picture.at(MIDDLE.x + dx, MIDDLE.y + dy);
    }

    // Declared before resources, renderer and objects, so it is destroyed after them.
    Phone::EglSurface surface{2 * MIDDLE.x, 2 * MIDDLE.y};
    Render::ResourceManager resources;
    Renderer renderer{resources};
    RenderObjects objects{{}};
};

} // namespace Testing
