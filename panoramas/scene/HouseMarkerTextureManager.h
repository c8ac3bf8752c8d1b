#pragma once

#include "panoramas/scene/RenderObjects.h"
#include "panoramas/scene/Renderer.h"
#include "panoramas/scene/ScaleUtils.h"

namespace StreetView {

/// The pictures from which a house plate of any width is put together.
class HouseMarkerTextureManager {
public:
    HouseMarkerTextureManager();

    /// Needs the flat projection.
    void renderHouseMarker(Renderer& renderer, const RenderObjects::HouseMarkerRenderObject& plate) const;

private:
    struct Pieces {
        explicit Pieces(const char* size);

        Render::Texture left;
        Render::Texture right;
        Render::Texture centre;
        Render::Texture background;
    };

    std::array<Pieces, ScaleUtils::SIZE_COUNT> sizes_;
};

} // namespace StreetView
