#include "bench/Ratio.h"
#include "common/src/math/Math.h"
#include "tests/panoramas/SampleNode.h"
#include "tests/support/Host.h"
#include "tests/support/graphics/Picture.h"

#include <GLES/gl.h>

#include <cstdlib>

namespace {

using namespace StreetView;
using Testing::Picture;

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int TILE_PIXELS = 256;
constexpr int QUADS = 4;
constexpr int LEVELS_SHOWN[] = {3, 1};

/// The floor: only the tiles of the two levels that the viewer shows, one texture and one draw each, with no arrows,
/// plates or letters. Which tiles are in view is worked out beforehand.
class DirectPanorama {
public:
    DirectPanorama(const NodeData& node, const StreetView::Camera& camera, const Picture& tile)
        : camera_(camera)
        , pixels_(tile.raw(3))
    {
        for (const int zoom : LEVELS_SHOWN) {
            const ZoomSize& size = node.pixelSizeForZoom(zoom);
            for (int i = 0; i < size.columns * size.rows; ++i)
                addTile(size, i / size.rows, i % size.rows);
        }
    }

    void draw() const
    {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(camera_.getViewProjection()());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glColor4f(1, 1, 1, 1);
        for (const auto& [texture, vertices] : tiles_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glVertexPointer(3, GL_FLOAT, sizeof(TexturedVertex), &vertices[0].position);
            glTexCoordPointer(2, GL_FLOAT, sizeof(TexturedVertex), &vertices[0].texCoord);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        }
        glFinish();
    }

private:
    void addTile(const ZoomSize& size, int x, int y)
    {
        constexpr float RADIUS = 1000;
        const float step = 2 * Math::PI / static_cast<float>(QUADS * size.columns);
        std::vector<TexturedVertex> vertices;
        for (int quad = 0; quad < QUADS * QUADS; ++quad) {
            for (const Vertex2i& corner : {Vertex2i(0, 0), {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}}) {
                const Vertex2i inTile = Vertex2i(quad / QUADS, quad % QUADS) + corner;
                const Vertex2f angles = Math::toFloat(Vertex2i(x, y) * QUADS + inTile) * step;
                vertices.push_back({directionOf(angles.x, size.camera.span.vertical / 2 - angles.y) * RADIUS,
                                    Math::toFloat(Vertex2i(inTile.x, QUADS - inTile.y)) / QUADS});
            }
        }
        if (std::any_of(vertices.begin(), vertices.end(), [&](const auto& vertex) {
                return StreetViewSphere::isPointOnScreen(vertex.position, {camera_});
            }))
            tiles_.emplace_back(upload(), std::move(vertices));
    }

    [[nodiscard]] GLuint upload() const
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, TILE_PIXELS, TILE_PIXELS, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
        return texture;
    }

    const StreetView::Camera& camera_;
    IO::Bytes pixels_;
    std::vector<std::pair<GLuint, std::vector<TexturedVertex>>> tiles_;
};

bool skiesLookAlike(const Picture& a, const Picture& b)
{
    int different = 0;
    for (int y = 0; y < HEIGHT / 3; ++y) {
        for (int x = 0; x < WIDTH; ++x)
            different += Testing::colorDistance(a.at(x, y), b.at(x, y)) > 8;
    }
    return different < WIDTH;
}

} // namespace

int main()
{
    const Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    const Phone::EglSurface surface(WIDTH, HEIGHT);
    const Picture tile = Picture::quartered(TILE_PIXELS, TILE_PIXELS);
    const auto node = Testing::sampleNode();

    Testing::ScriptedViewer viewer(WIDTH, HEIGHT);
    viewer.tile = Image::createImage(tile.raw(3), TILE_PIXELS, TILE_PIXELS, 24);
    viewer.show(node);
    const auto engine = [&] {
        viewer.scene.update(16);
        viewer.scene.render();
        viewer.resources.process();
        glFinish();
    };
    const DirectPanorama direct(*node, viewer.scene.camera, tile);

    // The floor draws in the blending and texturing state that the engine leaves.
    engine();
    const Picture drawn = Picture::of(surface);
    direct.draw();
    if (!skiesLookAlike(drawn, Picture::of(surface))) {
        std::fputs("The engine and the floor draw different frames\n", stderr);
        return EXIT_FAILURE;
    }
    const auto floor = [&] { direct.draw(); };
    constexpr double TARGET = 1.3;
    Bench::report("panorama", Bench::ratioOf(engine, floor, 100), TARGET);
    // The software rasteriser fills on threads of its own, so this thread's time is what it costs to issue the frame.
    Bench::report("panorama-cpu", Bench::ratioOf(engine, floor, 100, Bench::NothingToTidy{}, Bench::Clock::THREAD_CPU),
                  TARGET);
}
