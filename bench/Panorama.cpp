/*
 * Times a frame of the engine's panorama viewer against the same frame drawn with direct GL ES 1
 * calls. The engine draws first: its frame fills the scene's camera and render objects, from which
 * DirectPanorama builds its textures, buffers and flat quads, and it leaves the GL state that the
 * direct drawing relies on. One frame of each is compared by pixels, and the timing starts if they
 * look alike. Both sides share one GL context and one camera, so the surface must exist before
 * anything is uploaded.
 */
#include "bench/Ratio.h"
#include "common/src/math/Math.h"
#include "pal/device/Device.h"
#include "tests/panoramas/SampleNode.h"
#include "tests/support/Host.h"
#include "tests/support/graphics/Picture.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>

namespace {

using namespace StreetView;
using Testing::Picture;

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int TILE_PIXELS = 256;
constexpr int QUADS = 4;
// Tiles are added and drawn in this order, so those of level 1 come after those of level 3.
constexpr int LEVELS_SHOWN[] = {3, 1};

constexpr const char* PLATE_SIZES[] = {"small", "medium", "big"};
constexpr const char* PLATE_PIECES[] = {"left", "center", "right", "bk"};
constexpr float PLATE_OVERLAP_PIXELS = 1;
constexpr int GUIDE_TEXTURE_PIXELS = 32;
constexpr float FLAT_BORDER_HALF_WIDTH = 0.04F;
constexpr float FOCUSED_GROWTH = 1.1F;
constexpr float ARROW_WIDTH_IN_LINE_WIDTHS = 3;
constexpr float ARROW_LENGTH_SCALE = 100;
constexpr float BORDER_REFERENCE_PIXELS = 1280;

/// A shaft of two triangles and a head of three, over the seven corners of the arrow.
constexpr uint16_t ARROW_INDICES[] = {0, 1, 2, 0, 2, 3, 4, 6, 1, 1, 6, 2, 2, 6, 5};
// Read in pairs, the eight entries give seven edges and close the loop at corner 0. The edge from
// 1 to 2, where the shaft meets the head, is inside the arrow and is left out.
constexpr uint16_t ARROW_OUTLINE[] = {0, 1, 4, 6, 5, 2, 3, 0};

// A corner of a flat quad, in pixels from the middle of the screen with y growing downwards. GL
// reads these straight from the program's memory, with the size of the struct as stride.
struct FlatVertex {
    Vertex2f position;
    Vertex2f texCoord;
};

Matrix scaling(const Vertex3f& factors)
{
    Matrix matrix;
    matrix.scale(factors);
    return matrix;
}

Matrix translation(const Vertex3f& offset)
{
    Matrix matrix;
    matrix.translate(offset);
    return matrix;
}

// Leaves the new texture bound, which uploadWithLevels needs in order to add its smaller levels.
// GL has no mipmap filter for magnification, so GL_LINEAR_MIPMAP_LINEAR becomes GL_LINEAR there.
// The format is passed twice because GL ES 1 wants the internal format to equal that of the
// pixels.
GLuint upload(int width, int height, GLenum format, const void* pixels, GLint minFilter)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, minFilter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

/// A square RGBA picture and each of its halvings down to one pixel, a level each. Mesa draws with a texture whose
/// levels GL_GENERATE_MIPMAP made at a cost on every frame in some processes and not in others (the drawing thread then
/// wakes the fill threads in the middle of the frame), so the levels are averaged here, once.
GLuint uploadWithLevels(int side, IO::Bytes pixels)
{
    constexpr size_t CHANNELS = 4;
    const GLuint texture = upload(side, side, GL_RGBA, pixels.data(), GL_LINEAR_MIPMAP_LINEAR);
    // A side of 32 gives levels 1 to 5 with sides 16, 8, 4, 2 and 1. The chain must reach one
    // pixel, or GL treats the texture as incomplete under a mipmap filter. The side must be a
    // power of two, since an odd one would lose its last row and column.
    for (GLint level = 1; side > 1; ++level) {
        const int half = side / 2;
        IO::Bytes smaller(CHANNELS * half * half);
        const auto at = [&](int column, int row, size_t channel) {
            return unsigned{pixels[(static_cast<size_t>(row) * side + column) * CHANNELS + channel]};
        };
        for (int row = 0; row < half; ++row) {
            for (int column = 0; column < half; ++column) {
                for (size_t channel = 0; channel < CHANNELS; ++channel) {
                    const unsigned sum = at(2 * column, 2 * row, channel) + at(2 * column + 1, 2 * row, channel) +
                                         at(2 * column, 2 * row + 1, channel) +
                                         at(2 * column + 1, 2 * row + 1, channel);
                    // Adding 2 before the division rounds to the nearest value: 0, 0, 255 and 255
                    // sum to 510, and 512 / 4 stores 128.
                    smaller[(static_cast<size_t>(row) * half + column) * CHANNELS + channel] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, half, half, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.data());
        // The next level is averaged from this one, so the pixels and the side must change
        // together: the lambda above finds its rows by both.
        pixels = std::move(smaller);
        side = half;
    }
    return texture;
}

/// A guide texture: white, fading over its eight outer rows; or a soft black disc.
GLuint guideTexture(bool disc)
{
    constexpr int RAMP_ROWS = 8;
    constexpr float DISC_RADIUS = 13;
    constexpr int MIDDLE = GUIDE_TEXTURE_PIXELS / 2;
    // The side is even, so the middle lies between two pixels: 15 and 16 both give 0, while 0 and
    // 31 both give 15.
    const auto fromMiddle = [](int at) { return static_cast<float>(at < MIDDLE ? MIDDLE - 1 - at : at - MIDDLE); };
    IO::Bytes pixels;
    for (int row = 0; row < GUIDE_TEXTURE_PIXELS; ++row) {
        for (int column = 0; column < GUIDE_TEXTURE_PIXELS; ++column) {
            const float distance = std::hypot(fromMiddle(column), fromMiddle(row));
            // Row 0 has ramp 0 and alpha 0, row 4 has 255 * 4 / 8 = 127, rows 8 to 24 have 255,
            // and row 31 has 31.
            const int ramp = std::min({row, GUIDE_TEXTURE_PIXELS - row, RAMP_ROWS});
            // In the disc, a pixel 3 across and 4 down from the middle is at distance 5 and gets
            // 255 * (1 - 5 / 13), cut to 156. Beyond 13 the bound at 0 matters, because converting
            // a negative float to an unsigned byte is undefined.
            const auto alpha =
                static_cast<uint8_t>(disc ? 255 * std::max(1 - distance / DISC_RADIUS, 0.0F) : 255 * ramp / RAMP_ROWS);
            const uint8_t grey = disc ? 0 : 255;
            pixels.insert(pixels.end(), {grey, grey, grey, alpha});
        }
    }
    return uploadWithLevels(GUIDE_TEXTURE_PIXELS, std::move(pixels));
}

/// Triangles in buffers of the device.
class DeviceMesh {
public:
    // GL copies the data, so the spans may point at arrays that die after the call. The object
    // holds bare buffer names and has no destructor, so a mesh that is copied when a vector grows
    // goes on working; deleting the buffers in a destructor would break that.
    DeviceMesh(std::span<const TexturedVertex> vertices, std::span<const uint16_t> indices)
        : indexCount_(static_cast<GLsizei>(indices.size()))
    {
        glGenBuffers(1, &vertices_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &indices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                     GL_STATIC_DRAW);
        // A buffer left bound would turn a later pointer into the program's memory into an offset
        // within that buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    void draw() const
    {
        // With buffers bound, the pointers below are byte offsets, and nullptr means the start.
        // The vertex and texture coordinate arrays must already be enabled, and the buffers stay
        // bound afterwards, so drawFlatParts has to unbind them.
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glVertexPointer(3, GL_FLOAT, sizeof(TexturedVertex), nullptr);
        glTexCoordPointer(2, GL_FLOAT, sizeof(TexturedVertex),
                          reinterpret_cast<const void*>(offsetof(TexturedVertex, texCoord)));
        glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_;
};

DeviceMesh guideLine()
{
    constexpr float FAR = StreetView::Camera::CAMERA_ZFAR;
    // The strip is two units wide until drawArrow scales it by the style's width. The second
    // texture coordinate runs across it, so the faded rows of the guide texture soften its two
    // long sides.
    const TexturedVertex vertices[] = {
        {{-1, 0, 0}, {0, 0}}, {{-1, 0, FAR}, {1, 0}}, {{1, 0, FAR}, {1, 1}}, {{1, 0, 0}, {0, 1}}};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    return {vertices, indices};
}

/// A ribbon of three quads along each edge of the arrow, upright or lying flat.
DeviceMesh arrowBorder(bool flat)
{
    const auto corners = ThoroughfareViewData::getArrowVertices();
    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    for (size_t edge = 0; edge + 1 < std::size(ARROW_OUTLINE); ++edge) {
        const Vertex3f from = corners[ARROW_OUTLINE[edge]].position;
        const Vertex3f to = corners[ARROW_OUTLINE[edge + 1]].position;
        // The flat ribbon runs on past both ends of the edge by its half width, leaving room for
        // round ends. The upright one has no cap, so its outer quads have no area.
        const Vertex3f cap = flat ? Math::normalized(to - from) * FLAT_BORDER_HALF_WIDTH : Vertex3f();
        // Swapping x and z and negating one turns the cap a quarter turn in the ground plane, so
        // the flat ribbon reaches equally far to both sides of the edge.
        const Vertex3f side = flat ? Vertex3f(-cap.z, 0, cap.x) : Vertex3f(0, 1, 0);
        // Corners 2k and 2k + 1 are the two sides of the ribbon at its k-th station. The indices
        // must go in before the vertices, whose count is still the base of this edge: 0 for the
        // first, 8 for the second.
        for (const size_t corner : {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7})
            indices.push_back(static_cast<uint16_t>(vertices.size() + corner));
        // The start cap shows the left half of the disc, the edge itself its middle column
        // stretched out, and the end cap the right half.
        for (const auto& [middle, u] : {std::pair(from - cap, 0.0F), {from, 0.5F}, {to, 0.5F}, {to + cap, 1.0F}})
            vertices.insert(vertices.end(), {{middle - side, {u, 0}}, {middle + side, {u, 1}}});
    }
    return {vertices, indices};
}

/// Quads in pixels that move together: a plate with its letters, or a street's name. Each frame it follows the point
/// of the sphere that it marks.
struct FlatGroup {
    // The direction from the camera through the group's top left corner. The group moves by the
    // difference between where this projects now and anchoredAt, which is zero while the camera
    // stands still.
    Vertex3f anchor;
    Vertex2f anchoredAt;
    /// Of a plate: the corner across from the anchor, within which its letters lie.
    Vertex2f end;
    // In drawing order. The first quad of a plate must be its left piece, because groupOfLetter
    // takes that quad's first corner as the corner of the plate; letters are added later and so
    // lie on top.
    std::vector<std::pair<GLuint, std::array<FlatVertex, 4>>> quads;
};

/// The floor: the tiles of the two levels that the viewer shows, one texture and one draw each; then for each arrow
/// its guide line, its body and its two borders; then the plates and the letters, one texture and one quad each. The
/// tiles in view, the textures and the layout of the flat parts are worked out beforehand; what moves with the camera
/// is placed again on each frame.
class DirectPanorama {
public:
    DirectPanorama(const NodeData& node, const StreetViewScene& scene, const Picture& tile)
        : camera_(scene.camera)
        , pixels_(tile.raw(3))
        , line_(guideLine())
        , arrow_(ThoroughfareViewData::getArrowVertices(), ARROW_INDICES)
        , wallBorder_(arrowBorder(false))
        , flatBorder_(arrowBorder(true))
        , lineTexture_(guideTexture(false))
        , borderTexture_(guideTexture(true))
        , arrowScale_(ThoroughfareView::getArrowScale(camera_, kdDotsPerInchVRL()))
    {
        // The tile index runs down a column before it moves to the next: with two rows, index 5 is
        // column 2, row 1.
        for (const int zoom : LEVELS_SHOWN) {
            const ZoomSize& size = node.pixelSizeForZoom(zoom);
            for (int i = 0; i < size.columns * size.rows; ++i)
                addTile(size, i / size.rows, i % size.rows);
        }
        // Held by pointer, so drawArrow reads the direction and the focus afresh on each frame.
        for (const auto& thoroughfare : node.thoroughfares)
            thoroughfares_.push_back(thoroughfare);
        addFlatParts(scene.getRenderObjects());
    }

    void draw() const
    {
        // The matrix mode stays on projection for the whole frame: drawArrow and drawFlatParts
        // load their matrices without choosing a mode, and the model-view matrix is used as it was
        // left.
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(camera_.getViewProjection()());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        for (const auto& [texture, mesh] : tiles_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            mesh.draw();
        }
        for (const auto& thoroughfare : thoroughfares_)
            drawArrow(*thoroughfare);
        // Comes last so that plates and letters cover the arrows. It loads its own matrix and
        // colour, since drawArrow leaves those of the last arrow.
        drawFlatParts();
        // Waits until the frame is really drawn, as the engine's side does, so that a round does
        // not end with work still queued.
        glFinish();
    }

private:
    void addTile(const ZoomSize& size, int x, int y)
    {
        constexpr float RADIUS = 1000;
        // The angle that one quad covers, used both around and downwards. A level of 8 columns has
        // 32 quads around, so a quad spans 11.25 degrees.
        const float step = 2 * Math::PI / static_cast<float>(QUADS * size.columns);
        std::vector<TexturedVertex> vertices;
        for (int quad = 0; quad < QUADS * QUADS; ++quad) {
            for (const Vertex2i& corner : {Vertex2i(0, 0), {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}}) {
                // Quads also run down the columns: quad 6 is column 1, row 2 of the tile.
                const Vertex2i inTile = Vertex2i(quad / QUADS, quad % QUADS) + corner;
                const Vertex2f angles = Math::toFloat(Vertex2i(x, y) * QUADS + inTile) * step;
                // Heights count down from half the vertical span, so row 0 starts at the upper
                // limit. The second texture coordinate is flipped: the upper edge of the tile
                // takes 1, the lower edge 0.
                vertices.push_back({directionOf(angles.x, size.camera.span.vertical / 2 - angles.y) * RADIUS,
                                    Math::toFloat(Vertex2i(inTile.x, QUADS - inTile.y)) / QUADS});
            }
        }
        // The choice is made once, for the camera as it stands at construction. A view turned far
        // afterwards would need a new object, as the tiles left out here have no texture or mesh.
        if (std::any_of(vertices.begin(), vertices.end(), [&](const auto& vertex) {
                return StreetViewSphere::isPointOnScreen(vertex.position, {camera_});
            })) {
            // The sphere keeps its vertices on the device, as the engine's does.
            std::vector<uint16_t> indices(vertices.size());
            // Corners are not shared between triangles, so index n simply names vertex n, for 16
            // quads of 6 corners, 96 in total.
            std::iota(indices.begin(), indices.end(), uint16_t{0});
            tiles_.emplace_back(upload(TILE_PIXELS, TILE_PIXELS, GL_RGB, pixels_.data(), GL_LINEAR),
                                DeviceMesh(vertices, indices));
        }
    }

    /// Each plate is three pieces, or five where its text leaves room between them; each letter is a picture of its
    /// own.
    void addFlatParts(const RenderObjects& objects)
    {
        // Keyed by the engine's texture object, so a letter that occurs several times is uploaded
        // once.
        std::map<const Render::Texture*, GLuint> letters;
        for (const auto& plate : objects.houseMarkers) {
            const auto& pieces = platePieces(plate.sizeIndex);
            // The reference points into the vector of groups and holds until the next addGroup,
            // which is why it is not kept beyond this plate.
            FlatGroup& group = addGroup(plate.position);
            group.end = plate.position + Vertex2f(plate.width, pieces[0].size.y);
            const auto add = [&](const Piece& piece, float offset, float width) {
                addQuad(group, piece.texture, plate.position + Vertex2f(offset, 0), {width, piece.size.y});
            };
            const Piece &left = pieces[0], &centre = pieces[1], &right = pieces[2], &filler = pieces[3];
            add(left, 0, left.size.x);
            add(centre, (plate.width - centre.size.x) / 2, centre.size.x);
            add(right, plate.width - right.size.x, right.size.x);
            // A plate 100 wide with pieces of 30, 20 and 30 has a gap of 10 on each side of the
            // centre. The fillers start at 29 and 59 and are 12 wide, so each laps one pixel over
            // both neighbours and leaves no seam.
            if (const float gap = (plate.width - left.size.x - centre.size.x - right.size.x) / 2; gap > 0) {
                for (const float offset : {left.size.x, plate.width - right.size.x - gap})
                    add(filler, offset - PLATE_OVERLAP_PIXELS, gap + 2 * PLATE_OVERLAP_PIXELS);
            }
        }
        // Groups below this index are plates. It is taken before the letters, which may add a
        // street's group behind them.
        const size_t plates = groups_.size();
        for (const auto& [position, texture] : objects.labels) {
            auto& uploaded = letters[texture.get()];
            // A new map entry starts at 0, a name that glGenTextures does not hand out, so 0 means
            // not uploaded yet.
            if (!uploaded) {
                // The letter becomes a solid white block of the same size; the pixels of the
                // engine's texture are not read.
                const IO::Bytes white(size_t{4} * texture->getWidth() * texture->getHeight(), 255);
                uploaded = upload(static_cast<int>(texture->getWidth()), static_cast<int>(texture->getHeight()),
                                  GL_RGBA, white.data(), GL_NEAREST);
            }
            const Vertex2f size(static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
            addQuad(groupOfLetter(position, plates), uploaded, position, size);
        }
    }

    struct Piece {
        GLuint texture;
        Vertex2f size;
    };

    const std::array<Piece, 4>& platePieces(size_t sizeIndex)
    {
        // Loaded on first use and then kept. The pieces follow the order of PLATE_PIECES, on which
        // addFlatParts relies when it takes index 3 as the filler. The reference stays good
        // because a map does not move its entries.
        auto& pieces = plateTextures_[sizeIndex];
        if (!pieces) {
            pieces.emplace();
            for (size_t i = 0; i < std::size(PLATE_PIECES); ++i) {
                const auto image = Image::createImageFromResource(
                    std::string("marker/marker_") + PLATE_SIZES[sizeIndex] + "_" + PLATE_PIECES[i] + ".png",
                    Image::ImageFormat::PNG);
                const auto width = static_cast<int>(image->getWidth());
                const auto height = static_cast<int>(image->getHeight());
                (*pieces)[i] = {upload(width, height, GL_RGBA, image->getData().data(), GL_NEAREST),
                                Math::toFloat(Vertex2i(width, height))};
            }
        }
        return *pieces;
    }

    /// A letter belongs to the plate that holds it; the others name a street.
    FlatGroup& groupOfLetter(const Vertex2f& position, size_t plates)
    {
        for (size_t i = 0; i < plates; ++i) {
            const FlatGroup& plate = groups_[i];
            const Vertex2f topLeft = plate.quads.front().second[0].position;
            if (position.x >= topLeft.x && position.y >= topLeft.y && position.x < plate.end.x &&
                position.y < plate.end.y)
                return groups_[i];
        }
        // The first letter outside the plates opens the street's group, anchored at that letter;
        // the later ones find it at the back and move with it.
        if (groups_.size() == plates)
            addGroup(position);
        return groups_.back();
    }

    FlatGroup& addGroup(const Vertex2f& topLeft)
    {
        // Layout positions count from the middle of the screen, the ray from its corner: on a
        // screen of 1080 by 1920, (0, 0) becomes (540, 960).
        const Vertex2f fromCorner = topLeft + Vertex2f(camera_.getWidth(), camera_.getHeight()) / 2;
        const Vertex3f anchor = camera_.getScreenRay(fromCorner).direction;
        // The anchor's own projection is stored rather than the given corner, so a rounding error
        // in going to a ray and back cancels out in the shift.
        return groups_.emplace_back(FlatGroup{.anchor = anchor, .anchoredAt = camera_.project(anchor)});
    }

    static void addQuad(FlatGroup& group, GLuint texture, const Vertex2f& topLeft, const Vertex2f& size)
    {
        // The corners go in as top left, top right, bottom left, bottom right, the order that a
        // triangle strip needs to fill the rectangle.
        const Vertex2f end = topLeft + size;
        group.quads.emplace_back(
            texture,
            std::array<FlatVertex, 4>{
                {{topLeft, {0, 0}}, {{end.x, topLeft.y}, {1, 0}}, {{topLeft.x, end.y}, {0, 1}}, {end, {1, 1}}}});
    }

    void drawArrow(const Thoroughfare& thoroughfare) const
    {
        const Vertex3f towards = directionOf(thoroughfare.direction.horizontal, thoroughfare.direction.vertical);
        const float yaw = std::atan2(towards.x, towards.z);
        // Rounding can push the height of a unit vector just past 1, where asin gives no number.
        const float elevation = std::asin(std::clamp(towards.y, -1.0F, 1.0F));
        const Matrix rotation = rotationOf(-elevation, yaw);
        const Vertex3f& ahead = camera_.getTarget();
        // The height of the view direction is dropped, so the arrows keep their level when the
        // camera looks up or down.
        const Matrix anchor = translation(Vertex3f(ahead.x, 0, ahead.z) * ThoroughfareView::THOROUGHFARE_DISTANCE);
        const Matrix fit = scaling({arrowScale_, 1, arrowScale_});
        const ThoroughfareStyle style;
        const float lineY = ThoroughfareView::LINE_ELEVATION_Y;

        const Matrix line =
            translation({0, lineY, lineY * std::sin(elevation)}) * scaling({style.width, 1, 1}) * rotation * anchor;
        // Products apply from left to right: the shape is fitted, raised, widened, turned and
        // moved ahead, and the view comes last. Changing the order would, for example, scale the
        // offset too.
        glLoadMatrixf((fit * line * camera_.getViewProjection())());
        glColor4f(style.lineColor[0], style.lineColor[1], style.lineColor[2], style.lineColor[3]);
        glBindTexture(GL_TEXTURE_2D, lineTexture_);
        line_.draw();

        const float growth = thoroughfare.focused ? FOCUSED_GROWTH : 1;
        const Matrix body = translation({0, ThoroughfareView::ARROW_ELEVATION_Y, 0}) *
                            scaling({ARROW_WIDTH_IN_LINE_WIDTHS * style.width, 1, ARROW_LENGTH_SCALE}) * rotation *
                            anchor;
        const Matrix world = scaling({growth, 1, growth}) * fit * body;
        const Rgba& color = thoroughfare.focused ? style.focusedArrowColor : style.arrowColor;
        glLoadMatrixf((world * camera_.getViewProjection())());
        glColor4f(color[0], color[1], color[2], color[3]);
        // The body is a plain colour. Texturing must come back on before the borders, which show
        // the disc, and for whatever is drawn after them.
        glDisable(GL_TEXTURE_2D);
        arrow_.draw();

        glEnable(GL_TEXTURE_2D);
        // The borders reuse the arrow's matrix and so grow with its focus. At a height of 1920
        // their y is scaled by 1280 / 1920, about 0.67.
        glLoadMatrixf(
            (scaling({1, BORDER_REFERENCE_PIXELS / camera_.getHeight(), 1}) * world * camera_.getViewProjection())());
        glBindTexture(GL_TEXTURE_2D, borderTexture_);
        wallBorder_.draw();
        flatBorder_.draw();
    }

    void drawFlatParts() const
    {
        const Vertex2f half = Vertex2f(camera_.getWidth(), camera_.getHeight()) / 2;
        Matrix flat;
        // Bottom is given as the positive half and top as the negative, which puts the origin in
        // the middle and lets y grow downwards, as in the layout.
        flat.setOrtho(-half.x, half.x, half.y, -half.y, 0, 1);
        glLoadMatrixf(flat());
        // The meshes leave their buffers bound, and GL would read the addresses given below as
        // offsets into them.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glColor4f(1, 1, 1, 1);
        // One array serves all quads, because glDrawArrays has taken the vertices from memory by
        // the time it returns.
        std::array<FlatVertex, 4> placed;
        for (const FlatGroup& group : groups_) {
            const Vertex2f shift = camera_.project(group.anchor) - group.anchoredAt;
            for (const auto& [texture, corners] : group.quads) {
                for (size_t i = 0; i < placed.size(); ++i)
                    placed[i] = {corners[i].position + shift, corners[i].texCoord};
                glBindTexture(GL_TEXTURE_2D, texture);
                glVertexPointer(2, GL_FLOAT, sizeof(FlatVertex), &placed[0].position);
                glTexCoordPointer(2, GL_FLOAT, sizeof(FlatVertex), &placed[0].texCoord);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(placed.size()));
            }
        }
    }

    // A reference, so the scene must outlive this object and its camera's movements show in the
    // next draw. It is declared first because arrowScale_ is computed from it during construction.
    const StreetView::Camera& camera_;
    IO::Bytes pixels_;
    std::vector<std::pair<GLuint, DeviceMesh>> tiles_;
    DeviceMesh line_;
    DeviceMesh arrow_;
    DeviceMesh wallBorder_;
    DeviceMesh flatBorder_;
    GLuint lineTexture_;
    GLuint borderTexture_;
    float arrowScale_;
    std::vector<vboost::shared_ptr<Thoroughfare>> thoroughfares_;
    std::map<size_t, std::optional<std::array<Piece, 4>>> plateTextures_;
    std::vector<FlatGroup> groups_;
};

/// Alike down to the pixels of a single letter.
bool framesLookAlike(const Picture& a, const Picture& b)
{
    constexpr int LETTER_AREA_PIXELS =
        Testing::BlockLetterPlatform::LETTER_PIXELS * Testing::BlockLetterPlatform::LETTER_PIXELS;
    int different = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        // Small differences in colour, up to a distance of 8, do not count as a different pixel.
        for (int x = 0; x < WIDTH; ++x)
            different += Testing::colorDistance(a.at(x, y), b.at(x, y)) > 8;
    }
    return different < LETTER_AREA_PIXELS;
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
    // The floor draws in the blending and texturing state that the engine leaves, and lays out what the engine listed.
    engine();
    // Must be read before the direct drawing, which paints over the same surface.
    const Picture drawn = Picture::of(surface);
    const DirectPanorama direct(*node, viewer.scene, tile);
    direct.draw();
    // A ratio between different pictures would mean nothing, so the program fails here before it
    // reports one.
    if (!framesLookAlike(drawn, Picture::of(surface))) {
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
