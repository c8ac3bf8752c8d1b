/*
 * Decodes a picture tile and holds a `RedrawUse` from the main-thread setup until the upload is
 * reported as done or cancelled.
 */
#include "common/src/tiles/Raster.h"

#include "common/src/render/Image.h"
#include "common/src/tiles/RasterResource.h"
#include "common/src/util/Logger.h"
#include "common/src/view/Redraw.h"

using RasterFactory = Render::ResourceFactoryOf<Raster, RasterResource>;

Raster::Raster() : ResourceDesc(vboost::make_shared<RasterFactory>()) {}

Raster::~Raster() = default;

bool Raster::initFromStream(IO::InputStream* stream)
{
    if (!Tile::initFromStream(stream))
        return false;
    // The format follows from the tile's layer alone; the data is not examined to choose it.
    image_ = Image::createImage(stream, isPNG() ? Image::ImageFormat::PNG : Image::ImageFormat::JPEG);
    // An image without any area is rejected like one that failed to decode, so `loadResource` is
    // reached only with a picture that has pixels.
    if (!image_ || image_->getWidth() == 0 || image_->getHeight() == 0) {
        Logger::log(Logger::LEVEL_INFO, "Bad image.");
        return false;
    }
    loadResource();
    return true;
}

bool Raster::initFromMainThread()
{
    redrawUse_ = std::make_unique<Redraw::RedrawUse>();
    return Tile::initFromMainThread();
}

void Raster::onGraphicsCached()
{
    // Also called when no upload was waited for, so the use is released on that path too.
    redrawUse_.reset();
}

void Raster::onGraphicsCacheCancelled()
{
    redrawUse_.reset();
}

bool Raster::isPNG() const
{
    return getTileID().layer == Orvik::TL_MAP || getTileID().layer == Orvik::TL_PUBLIC_MAP;
}
