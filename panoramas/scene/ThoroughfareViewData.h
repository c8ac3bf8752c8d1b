#pragma once

#include "panoramas/scene/Renderer.h"

namespace StreetView {

/// The models and textures that all arrows share. They lie in the plane y = 0 and point along z.
struct ThoroughfareViewData {
    static constexpr float arrowHeight = 0.6F;
    static constexpr float arrowThickness = 1;

    /// Indices into `getArrowVertices`.
    enum ArrowVertex : uint16_t { TAIL_LEFT, NECK_LEFT, NECK_RIGHT, TAIL_RIGHT, HEAD_LEFT, HEAD_RIGHT, TIP };

    static std::span<const TexturedVertex> getArrowVertices();

    ThoroughfareViewData();

    /// The guide line, which runs to the far plane.
    Mesh line;
    Mesh arrow;
    /// The arrow's outline, once upright and once flat, so that it shows from any angle.
    Mesh wallBorder;
    Mesh flatBorder;
    Render::Texture lineTexture;
    Render::Texture borderTexture;
};

} // namespace StreetView
