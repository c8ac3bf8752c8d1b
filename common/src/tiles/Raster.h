#pragma once

#include "common/src/render/ResourceDesc.h"
#include "common/src/tiles/Tile.h"

#include <memory>

class Image;

namespace Redraw {
class RedrawUse;
}

/// A tile that is a picture, drawn through a `RasterResource`.
/// It keeps the decoded image, so that its texture can be made again after a context loss.
class Raster final : public Tile, public Render::ResourceDesc {
public:
    Raster();
    ~Raster() override;

    bool initFromStream(IO::InputStream* stream) override;

    /// Keeps the frames coming until the upload, which only happens while drawing, is done or cancelled.
    bool initFromMainThread() override;

    [[nodiscard]] Render::ResourceDesc* getResourceDesc() override { return this; }
    void onGraphicsCached() override;
    void onGraphicsCacheCancelled() override;

    /// Empty before decoding.
    [[nodiscard]] const vboost::shared_ptr<Image>& getImage() const { return image_; }

    /// Otherwise it is a JPEG.
    [[nodiscard]] bool isPNG() const;

private:
    vboost::shared_ptr<Image> image_;
    std::unique_ptr<Redraw::RedrawUse> redrawUse_;
};
