/*
 * Paints the map frame by frame: tiles, position and the application's overlay. `beginFrame` makes
 * the device when there is none, and `paintMap` draws through it from the ground up. The world
 * setters store a combined matrix in `worldViewProjection_` and load it into the device, so
 * `set3DProj` can load it again after pixel drawing has replaced it. A camera must be set before
 * the first frame, since sizes and matrices come from it.
 */
#include "common/src/map/render/Renderer.h"

#include "common/src/map/Camera.h"
#include "common/src/map/overlay/MyPositionResource.h"
#include "common/src/map/overlay/SurfaceTile.h"
#include "common/src/map/render/RenderObjects.h"
#include "common/src/render/ResourceManager.h"
#include "common/src/tiles/Raster.h"
#include "common/src/tiles/RasterResource.h"

#include <cmath>

namespace {

using Render::API::ProgramNames;

Matrix translated(Matrix matrix, const Vertex2i& origin)
{
    matrix.translate(Math::toFloat(origin));
    return matrix;
}

// The far edge wins over the middle if both flags are set. Half sizes are truncated so that whole
// anchors stay on whole pixels: a width of 25 centred shifts by 12, not 12.5.
float alignmentShift(float size, bool toFarEdge, bool toMiddle)
{
    if (toFarEdge)
        return size;
    return toMiddle ? std::trunc(size / 2) : 0;
}

} // namespace

void Renderer::setNightMode(bool night)
{
    resourceManager_.setNightMode(night);
}

void Renderer::beginFrame()
{
    if (!device_)
        initContext();
    device_->startFrame(resourceManager_.isNightMode() ? NIGHT_BACKGROUND : DAY_BACKGROUND, camera_->getWidth(),
                        camera_->getHeight());
    trianglesPerFrame_ = 0;
    resourceManager_.process();
}

void Renderer::initContext()
{
    device_ = Render::API::GraphicsDevice::create();
    // The manager gets the device before `beginFrame` calls `process` on it, and `createProgram`
    // needs `device_` as well, so the device has to be made first.
    resourceManager_.setDevice(device_);
    program_ = createProgram("Texture");
}

void Renderer::onContextLost()
{
    // The manager lets go of the device and the program is dropped before the renderer releases
    // its own reference. A null `device_` makes the next `beginFrame` build everything anew.
    resourceManager_.setDevice(nullptr);
    program_.reset();
    device_.reset();
}

void Renderer::paintMap(const RenderObjects& objects)
{
    device_->setProgram(program_);
    paintGround(objects);

    // Null without a position, and also when the manager yields no resource for it; both position
    // steps are then left out.
    auto* position =
        objects.myPosition ? objects.myPosition->getResource<MyPositionResource>(resourceManager_) : nullptr;
    if (position)
        position->paintPrecisionZone(*this);

    // The overlay and the marker are drawn in pixels, so the precision zone, which needs the world
    // matrix, has to come before this.
    set2DProj();
    if (objects.nativeRenderList)
        objects.nativeRenderList->paint();

    // The application may have closed the map while it painted.
    if (position && device_)
        position->paintMarker(*this);
}

void Renderer::paintGround(const RenderObjects& objects)
{
    setWorld(Vertex2i());
    // The third list is painted before the second. Tiles for which no resource is available are
    // skipped in this frame.
    for (const Orvik::TileVisList* layer : {&objects.rasterLayer1, &objects.rasterLayer3, &objects.rasterLayer2}) {
        for (const Orvik::TileRect& rect : layer->rects) {
            if (const auto* raster = rect.tile->getResource<RasterResource>(resourceManager_))
                raster->paint(*device_, camera_->getPosition(), rect.topLeft, rect.bottomRight);
        }
    }
    for (const auto& tile : objects.surfaceTiles)
        tile->paint(*this);
}

void Renderer::setWorld(const Matrix& world, float zScale, bool mapProjection)
{
    // Works on a copy, because the caller's matrix is const. The product runs from world through
    // view to projection; turning the order round would give a different transform.
    Matrix stretched = world;
    stretched.scale({1, 1, zScale});
    worldViewProjection_ = stretched * camera_->getViewMatrix() *
                           (mapProjection ? camera_->getFlattenedProjectionMatrix() : camera_->getProjectionMatrix());
    set3DProj();
}

void Renderer::setWorld(const Vertex2i& origin, const Quat& rotation)
{
    setWorld(translated(rotation.toMatrix(), origin), 1, true);
}

void Renderer::setWorldTranslated(const Vertex2i& origin, float zScale, bool mapProjection)
{
    setWorld(translated({}, origin), zScale, mapProjection);
}

void Renderer::setWorldUnscaled(const Vertex2i& origin, const Quat& rotation, const Vertex3f& scale)
{
    Matrix world = rotation.toMatrix();
    world.scale(scale);
    setWorld(translated(world, origin), 1, false);
}

void Renderer::setUnmovedView()
{
    // Replaces the stored matrix too, so a later `set3DProj` returns to this view and not to the
    // world set before it.
    worldViewProjection_ = camera_->getLocalViewMatrix() * camera_->getProjectionMatrix();
    set3DProj();
}

void Renderer::set3DProj()
{
    loadMatrix(worldViewProjection_);
}

void Renderer::set2DProj()
{
    // Resets the stored world to the origin before the screen matrix is loaded. A `set3DProj`
    // after pixel drawing therefore gives the plain map world, not the one in use before the
    // switch.
    setWorld(Vertex2i());
    loadMatrix(camera_->getScreenMatrix());
}

void Renderer::loadMatrix(const Matrix& matrix)
{
    device_->setConstant(Render::API::UniformConstants::UNIFORM_MATRIX_WVP, matrix(), sizeof(Matrix) / sizeof(float));
}

void Renderer::setClippingRect(const vboost::rect_base_t<int>& rect)
{
    Render::API::RasterizerState state = device_->getRasterizerState();
    // A rectangle without width or height switches the test off, and the old scissor rectangle is
    // left as it is.
    state.scissorTest = rect.width() > 0 && rect.height() > 0;
    device_->setRasterizerState(state);
    // The device counts rows from the bottom, so the bottom edge is flipped: with a height of 800,
    // a rectangle from 100 to 300 starts at 500 and is 200 high.
    if (state.scissorTest)
        device_->setScissorRect({rect.left, camera_->getHeight() - rect.bottom, rect.width(), rect.height()});
}

vboost::shared_ptr<Render::API::Program> Renderer::createProgram(std::string_view name) const
{
    if (name == "Color")
        return device_->createProgram(ProgramNames::COLOR);
    if (name == "Texture" || name == "Font")
        return device_->createProgram(ProgramNames::TEXTURE);
    if (name == "Lighting")
        return device_->createProgram(ProgramNames::LIGHTING);
    return nullptr;
}

// Changes `x` and `y` in place. A 40 by 20 box anchored at (100, 50) with ALIGN_RIGHT and
// ALIGN_BOTTOM gets its corner at (60, 30).
void Renderer::adjustAlignPosition(float& x, float& y, float width, float height, int alignment)
{
    x -= alignmentShift(width, (alignment & ALIGN_RIGHT) != 0, (alignment & ALIGN_HCENTER) != 0);
    y -= alignmentShift(height, (alignment & ALIGN_BOTTOM) != 0, (alignment & ALIGN_VCENTER) != 0);
}
