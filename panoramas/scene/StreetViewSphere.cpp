/*
 * Builds one mesh for a whole level of a panorama and hangs a separately loaded texture on each
 * tile's range of indices. While the sphere is active, update() marks the parts in view and
 * requests their missing tiles, and the answers come back through nodeImageForDataReady(). Once
 * retired it requests nothing more, and update() only lowers the opacity that render() uses. The
 * order of the parts is shared knowledge between the constructor and partAt(), and must change in
 * both together.
 */
#include "panoramas/scene/StreetViewSphere.h"

#include "common/src/math/Math.h"

#include <algorithm>

namespace StreetView {

namespace {

// Tied to MAX_PARTS: 4 quads a side make 5 x 5 = 25 vertices, and 2621 x 25 = 65525 still fits a
// 16-bit index, while 2622 x 25 = 65550 does not.
constexpr int QUADS_PER_SIDE = 4;
constexpr int FADE_STEP_MS = 100;

/// A share of the screen's size.
constexpr float SCREEN_MARGIN = 0.15F;

/// From this scale down, everything in front of the eye counts as in view.
constexpr float WIDE_SCALE = -0.2F;

// A span of half a turn has a half-span sine of 1, so the radius equals the screen's width. Near a
// full turn the sine is almost 0 and the quotient becomes huge, which the range test is there to
// catch. The test also fails for NaN, as from a zero width over a zero span, so that case takes
// the fallback too.
float radiusFor(const ZoomSize& size, float screenWidth)
{
    const float radius = screenWidth / std::sin(size.camera.span.horizontal / 2);
    if (radius > Camera::CAMERA_ZNEAR && radius < Camera::CAMERA_ZFAR)
        return radius;
    // Before there is a surface, the screen's width will not do either.
    return screenWidth > Camera::CAMERA_ZNEAR ? screenWidth : Camera::CAMERA_ZFAR / 10;
}

} // namespace

/// Lays a grid of quads over the picture, and cuts it into parts that share no vertices.
class StreetViewSphere::Builder {
public:
    // The node's origin is the left edge of the picture horizontally but its middle vertically,
    // hence the half span added to reach the top. One quad covers a quarter of a tile's height:
    // with 256-pixel tiles and a height of 1024, that is 64/1024 of the vertical span.
    Builder(const NodeData& node, const ZoomSize& size, float radius)
        : radius_(radius)
        , left_(node.origin.horizontal)
        , top_(node.origin.vertical + size.camera.span.vertical / 2)
        , latitudeStep_(size.camera.span.vertical * static_cast<float>(node.tileHeight) / QUADS_PER_SIDE /
                        static_cast<float>(size.height))
    {
        // Widened to 64 bits before multiplying, so a large width cannot overflow. A width of 2048
        // with 256-pixel tiles gives 32 quads, each 1/32 of a full turn.
        const int64_t quadColumns = int64_t{size.width} * QUADS_PER_SIDE / node.tileWidth;
        longitudeStep_ = 2 * Math::PI / static_cast<float>(quadColumns);

        // A partial last row of tiles keeps only the quads that its pixels need.
        const int missingPixels = (node.tileHeight - size.height % node.tileHeight) % node.tileHeight;
        // Rounded down, so a quad that is only partly needed stays. With 256-pixel tiles and a
        // height of 900, 124 pixels are missing; 124 / 64 is 1, and 16 quad rows become 15, which
        // cover 960 pixels.
        quadRows_ = size.rows * QUADS_PER_SIDE - missingPixels / (node.tileHeight / QUADS_PER_SIDE);
    }

    // Appends to the shared vectors and returns the range of indices to draw for this tile. With
    // 15 quad rows in all, tile row 2 gets the full 4 and tile row 3 the remaining 3.
    SpherePart addPart(const TilePlace& tile)
    {
        const int rows = std::clamp(quadRows_ - QUADS_PER_SIDE * tile.y, 0, QUADS_PER_SIDE);
        const int firstVertex = static_cast<int>(vertices.size());
        const int firstIndex = static_cast<int>(indices.size());
        // Vertices are numbered down each column, in the order the loops push them. The cast to 16
        // bits holds only for levels that canShow() accepts.
        const auto at = [&](int column, int row) {
            return static_cast<uint16_t>(firstVertex + column * (rows + 1) + row);
        };

        for (int column = 0; column <= QUADS_PER_SIDE; ++column) {
            for (int row = 0; row <= rows; ++row) {
                vertices.push_back(vertexAt(tile, column, row));
                // A quad is added when its last corner has been pushed, so the first column and
                // the first row add none.
                if (column > 0 && row > 0) {
                    indices.insert(indices.end(), {at(column - 1, row - 1), at(column, row - 1), at(column - 1, row),
                                                   at(column - 1, row), at(column, row - 1), at(column, row)});
                }
            }
        }
        return {.tile = tile,
                .firstIndex = firstIndex,
                .indexCount = static_cast<int>(indices.size()) - firstIndex,
                .corners = {vertices[at(0, 0)].position, vertices[at(QUADS_PER_SIDE, 0)].position,
                            vertices[at(QUADS_PER_SIDE, rows)].position, vertices[at(0, rows)].position}};
    }

    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;

private:
    [[nodiscard]] TexturedVertex vertexAt(const TilePlace& tile, int column, int row) const
    {
        const float longitude = left_ + static_cast<float>(QUADS_PER_SIDE * tile.x + column) * longitudeStep_;
        const float latitude = top_ - static_cast<float>(QUADS_PER_SIDE * tile.y + row) * latitudeStep_;
        // The top row of a tile has v = 1. A tile cut to 3 quad rows ends at v = 0.25, so the
        // bottom quarter of its picture is left off rather than squeezed in.
        return {directionOf(longitude, latitude) * radius_,
                Math::toFloat(Vertex2i(column, QUADS_PER_SIDE - row)) / QUADS_PER_SIDE};
    }

    float radius_;
    float left_;
    float top_;
    float latitudeStep_;
    float longitudeStep_ = 0;
    int quadRows_ = 0;
};

bool StreetViewSphere::canShow(const NodeData& node, int zoom)
{
    const ZoomSize& size = node.pixelSizeForZoom(zoom);
    const int64_t parts = int64_t{size.columns} * size.rows;
    return parts > 0 && parts <= MAX_PARTS;
}

// The radius is computed through node_, since the argument has already been moved from. It is
// fixed here and does not follow later changes of the screen's width.
StreetViewSphere::StreetViewSphere(StreetViewDataSource& dataSource, vboost::shared_ptr<NodeData> node, int zoom,
                                   float screenWidth)
    : dataSource_(dataSource)
    , node_(std::move(node))
    , zoom_(zoom)
    , radius_(radiusFor(node_->pixelSizeForZoom(zoom), screenWidth))
{
    const ZoomSize& size = node_->pixelSizeForZoom(zoom);
    Builder builder(*node_, size, radius_);
    for (int x = 0; x < size.columns; ++x) {
        for (int y = 0; y < size.rows; ++y)
            parts_.push_back(builder.addPart({.x = x, .y = y, .zoom = zoom}));
    }
    // Made only now, because the mesh takes its data from the vectors as they stand, and each
    // added part extends them.
    mesh_.emplace(builder.vertices, builder.indices);
}

StreetViewSphere::~StreetViewSphere()
{
    // The callbacks given to the data source hold a raw pointer to this sphere, so they must be
    // cancelled before it goes.
    cancelAllPendingRequests();
}

void StreetViewSphere::nodeImageForDataReady(const NodeData& node, const TileData& tile)
{
    // Nodes are compared by address, so an equal node held in another object does not match.
    SpherePart* part = &node == node_.get() ? partAt(tile.place) : nullptr;
    if (!part)
        return;
    part->requested = false;
    if (tile.image) {
        part->setTextureImage(tile.image);
        part->backoff.onSuccess();
    } else {
        // The texture stays null, so updatePartsVisibility() will pick the part up again once this
        // time has come.
        part->retryAt = Pal::monotonicNow() + part->backoff.onFailure();
    }
}

bool StreetViewSphere::ready() const
{
    // Counts parts out of view as well. Finer levels request only what is seen, so they may stay
    // unready; the coarse level requests everything.
    return std::all_of(parts_.begin(), parts_.end(), [](const SpherePart& part) { return part.texture != nullptr; });
}

void StreetViewSphere::update(int elapsedMs, const Viewpoint& viewpoint)
{
    if (active_)
        updatePartsVisibility(viewpoint);
    else
        fade(elapsedMs);
}

void StreetViewSphere::render(Renderer& renderer, const Viewpoint& viewpoint) const
{
    Matrix world;
    // The viewpoint's offset is multiplied by the radius because the mesh is built at that size.
    world.translate(viewpoint.relative({}) * radius_);
    renderer.setWorld(world);
    renderer.setMesh(*mesh_);
    // Opacity falls in fifths: 5/5 until retired, then 0.8, 0.6 and so on to 0.
    renderer.setColor({1, 1, 1, static_cast<float>(fadeStepsLeft_) / FADE_STEPS});
    for (const SpherePart& part : parts_) {
        if (part.visible && part.texture) {
            renderer.setTexture(*part.texture);
            renderer.drawTriangles(part.firstIndex, part.indexCount);
        }
    }
}

void StreetViewSphere::cancelAllPendingRequests()
{
    // Nothing sets this back, so retirement is final. The parts keep the visibility they had at
    // the last active update.
    active_ = false;
    dataSource_.cancelAllNodeImageForDataRequests(this);
}

void StreetViewSphere::clearOffScreenData()
{
    for (SpherePart& part : parts_) {
        if (!part.visible && part.texture)
            part.clearTextureImage();
    }
}

void StreetViewSphere::onContextLost()
{
    for (SpherePart& part : parts_)
        part.clearTextureImage();
}

bool StreetViewSphere::isPointOnScreen(const Vertex3f& point, const Viewpoint& viewpoint)
{
    // The zoom hardly moves a point of the real sphere, so a zoomed view loads all that an unzoomed one would.
    const Camera& camera = viewpoint.camera;
    const Vertex3f seen = viewpoint.relative(point);
    // Points behind the eye are dropped first, since a perspective projection would mirror them
    // onto the screen.
    if (Math::dot(seen, camera.getTarget()) < 0)
        return false;
    if (viewpoint.scale <= WIDE_SCALE)
        return true;
    const Vertex2f onScreen = camera.project(seen);
    // Projected positions count from the centre, so half the size is the edge. At a width of 1000,
    // points up to 650 pixels out pass, 150 beyond the edge.
    return std::abs(onScreen.x) < (0.5F + SCREEN_MARGIN) * camera.getWidth() &&
           std::abs(onScreen.y) < (0.5F + SCREEN_MARGIN) * camera.getHeight();
}

void StreetViewSphere::SpherePart::setTextureImage(Image::SharedPtr image)
{
    using Render::Texture;
    // Clamping keeps linear filtering from blending in the opposite edge of the tile, which would
    // show as seams between patches.
    texture = std::make_unique<Texture>(Texture::Accessor::createSingleAccessImageAccessor(false, std::move(image)),
                                        Texture::Filter::LINEAR, Texture::WrapMode::CLAMP, Texture::WrapMode::CLAMP);
}

void StreetViewSphere::SpherePart::clearTextureImage()
{
    texture.reset();
    requested = false;
}

StreetViewSphere::SpherePart* StreetViewSphere::partAt(const TilePlace& tile)
{
    const ZoomSize& size = node_->pixelSizeForZoom(zoom_);
    if (tile.zoom != zoom_ || tile.x < 0 || tile.x >= size.columns || tile.y < 0 || tile.y >= size.rows)
        return nullptr;
    // Matches the constructor's loops: with 4 rows, column 2 and row 1 give part 9. The range
    // check above must come first.
    return &parts_[tile.x * size.rows + tile.y];
}

void StreetViewSphere::updatePartsVisibility(const Viewpoint& viewpoint)
{
    const auto isOnScreen = [&](const Vertex3f& corner) { return isPointOnScreen(corner, viewpoint); };
    for (SpherePart& part : parts_) {
        part.visible =
            zoom_ == NodeData::COARSE_ZOOM || std::any_of(part.corners.begin(), part.corners.end(), isOnScreen);
        if (part.visible && !part.texture && !part.requested && Pal::monotonicNow() >= part.retryAt) {
            // Set before the call: if the answer came during it, setting the flag afterwards would
            // mark the part as waiting for good.
            part.requested = true;
            dataSource_.requestNodeImageforData(
                node_, part.tile, this,
                [this](const NodeData& node, const TileData& tile) { nodeImageForDataReady(node, tile); }, NO_PREVIEW);
        }
    }
}

// The frame that finds more than 100 ms gathered takes the step and does not add its own time.
// Frames of 40 ms gather 40, 80, 120 and step on the fourth, so the five steps take 20 frames, or
// 800 ms. A long frame still takes one step at most.
void StreetViewSphere::fade(int elapsedMs)
{
    if (fadeElapsedMs_ <= FADE_STEP_MS) {
        fadeElapsedMs_ += elapsedMs;
        return;
    }
    fadeElapsedMs_ = 0;
    fadeStepsLeft_ = std::max(fadeStepsLeft_ - 1, 0);
}

} // namespace StreetView
