#pragma once

#include "common/src/render/Texture.h"

class Raster;

/// The texture of a raster tile. A PNG tile takes its night colours when it is uploaded, and keeps them.
class RasterResource final : public Render::SingleTextureResource {
public:
    explicit RasterResource(const Raster& raster) : raster_(raster) {}

    /// Draws the part of the tile between two world points, at their offsets from the world point `origin`.
    void paint(Render::API::GraphicsDevice& device, const Vertex2i& origin, const Vertex2i& topLeft,
               const Vertex2i& bottomRight) const;

private:
    Render::DeviceTexture createTexture(Render::API::GraphicsDevice& device) override;

    const Raster& raster_;
};
