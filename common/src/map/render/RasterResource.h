#pragma once

#include "common/src/render/Texture.h"

class Raster;
class Renderer;

/// The texture of one raster tile. A PNG tile takes the night colours if the map has them when it is uploaded.
class RasterResource final : public Render::SingleTextureResource {
public:
    explicit RasterResource(const Raster& raster) : raster_(raster) {}

    /// Draws the part of the tile that lies between two world corners.
    void paint(Renderer& renderer, const Vertex2i& topLeft, const Vertex2i& bottomRight) const;

private:
    Render::DeviceTexture createTexture(Render::API::GraphicsDevice& device) override;

    const Raster& raster_;
};

using RasterFactory = Render::ResourceFactoryOf<Raster, RasterResource>;
