/*
 * Draws a grid of 5 by 8 textured tiles straight through OpenGL ES 1, as the least work that a
 * full frame can cost. The constructor uploads the tile once for each place in the grid, and draw
 * then sets the state, binds and draws one quad per tile and waits for the result. A GL context
 * must be current for both.
 */
#pragma once

#include "common/src/math/Matrix.h"
#include "tests/support/graphics/Picture.h"

#include <GLES/gl.h>

#include <array>
#include <vector>

namespace Bench {

/// The floor of a frame: a phone's screen full of HD tiles, drawn with as few GL calls as it takes. Needs a context.
class DirectFrame {
public:
    static constexpr int WIDTH = 1080;
    static constexpr int HEIGHT = 1920;
    static constexpr int TILE_PIXELS = 256;
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 8;

    explicit DirectFrame(const Testing::Picture& tile)
    {
        // Three bytes per pixel, to match GL_RGB below. GL expects rows to start at multiples of 4
        // bytes by default, which 256 * 3 = 768 meets; a tile of another width might not.
        const IO::Bytes pixels = tile.raw(3);
        glGenTextures(textures_.size(), textures_.data());
        for (const GLuint texture : textures_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            // The default filter wants mipmaps, and without them the texture would be incomplete
            // and not be drawn.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, tile.width(), tile.height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                         pixels.data());
        }
    }

    /// The grid is centred on the screen. Returns when the frame is finished.
    void draw() const
    {
        prepare();
        // Half a texel in from the edge, 0.5 / 256 = 0.00195, so the quad's corners sample texel
        // centres.
        constexpr float LOW = 0.5F / TILE_PIXELS;
        constexpr float HIGH = 1 - LOW;
        auto texture = textures_.begin();
        for (int row = 0; row < ROWS; ++row) {
            for (int column = 0; column < COLUMNS; ++column) {
                const auto x = static_cast<float>(column);
                const auto y = static_cast<float>(row);
                // Four corners in strip order, each as x, y and then its texture coordinates,
                // which is why the stride is four floats. GL reads this array at glDrawArrays, so
                // it must live until then.
                const std::array quad = {x, y,     LOW, LOW,  x + 1, y,     HIGH, LOW,
                                         x, y + 1, LOW, HIGH, x + 1, y + 1, HIGH, HIGH};
                glBindTexture(GL_TEXTURE_2D, *texture++);
                glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), quad.data());
                glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), &quad[2]);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
        }
        glFinish();
    }

private:
    // Sets the state anew for every frame, as others may draw in the same context in between. Only
    // the projection is loaded, so the grid lands in place only while the model-view matrix is the
    // identity.
    static void prepare()
    {
        constexpr float ACROSS = float{WIDTH} / TILE_PIXELS;
        constexpr float DOWN = float{HEIGHT} / TILE_PIXELS;
        Matrix grid;
        // In units of tiles the screen is 4.21875 by 7.5, so x runs from 0.390625 to 4.609375 and
        // y from 7.75 at the bottom to 0.25 at the top, which puts row 0 uppermost.
        grid.setOrtho((COLUMNS - ACROSS) / 2, (COLUMNS + ACROSS) / 2, (ROWS + DOWN) / 2, (ROWS - DOWN) / 2, -1, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(grid());
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(1, 1, 1, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    std::array<GLuint, std::size_t{COLUMNS} * ROWS> textures_{};
};

} // namespace Bench
