/*
 * Plain values that describe the device's states; the defaults draw opaquely, without depth test,
 * culling or scissoring.
 */
#pragma once

namespace Render::API {

// The GLES1 device finds the GL constant by position, `ONE` being number 8, so a change of order
// has to be made in its table too.
enum class BlendFunc {
    SOURCE_COLOR,
    DESTINATION_COLOR,
    SOURCE_ALPHA,
    DESTINATION_ALPHA,
    INVERSE_SOURCE_COLOR,
    INVERSE_DESTINATION_COLOR,
    INVERSE_SOURCE_ALPHA,
    INVERSE_DESTINATION_ALPHA,
    ONE,
    ZERO,
};

enum class CompareFunc { ALWAYS, EQUAL, GREATER, GREATER_OR_EQUAL, LESS, LESS_OR_EQUAL, NEVER, NOT_EQUAL };

enum class CullMode { BACK, FRONT, NONE };

struct BlendState {
    bool enabled = false;
    BlendFunc source = BlendFunc::ONE;
    BlendFunc destination = BlendFunc::ZERO;

    // Only declared here, because the type is still incomplete inside its own braces.
    static const BlendState ADDITIVE;
    static const BlendState ALPHA_BLEND;
    static const BlendState OPAQUE;
};

inline constexpr BlendState BlendState::ADDITIVE{true, BlendFunc::SOURCE_ALPHA, BlendFunc::ONE};
// A source alpha of 0.25 gives a quarter of the new colour plus three quarters of the old.
inline constexpr BlendState BlendState::ALPHA_BLEND{true, BlendFunc::SOURCE_ALPHA, BlendFunc::INVERSE_SOURCE_ALPHA};
inline constexpr BlendState BlendState::OPAQUE{};

struct DepthStencilState {
    bool depthTest = false;
    bool depthWrite = true;
    CompareFunc compare = CompareFunc::LESS;
};

struct RasterizerState {
    CullMode cullMode = CullMode::NONE;
    bool scissorTest = false;
    bool lineSmoothing = false;
};

/// Pixels from the bottom-left corner of the surface.
struct SurfaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

using Viewport = SurfaceRect;
using ScissorRect = SurfaceRect;

} // namespace Render::API
