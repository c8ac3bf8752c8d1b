#pragma once

#include "common/src/math/Color.h"
#include "common/src/render/api/GraphicsResource.h"
#include "common/src/render/api/States.h"
#include "common/src/render/api/VertexDeclaration.h"
#include "pal/vboost/vboost.h"

#include <cstdint>
#include <string_view>

namespace Render::API {

enum class PrimitiveType { TRIANGLES, TRIANGLE_FAN, TRIANGLE_STRIP, LINES, LINE_STRIP, LINE_LOOP, POINTS };

enum class DeviceImplType { GLES1, GLES2, D3D10 };

/// A device knows a uniform by its address: pass these arrays themselves, not equal texts.
struct UniformConstants {
    static const char UNIFORM_TEXTURE_SCALE[]; ///< One float.
    static const char UNIFORM_MATRIX_WVP[];    ///< The world-view-projection `Matrix`.
    static const char UNIFORM_LINE_SIZE[];     ///< One float.
    static const char UNIFORM_POINT_SIZE[];    ///< One float.
    static const char UNIFORM_AMBIENT[];       ///< RGBA.
    static const char UNIFORM_COLOR[];         ///< RGBA.
};

struct ProgramNames {
    static constexpr std::string_view COLOR = "color";     ///< Draws in the colour constant.
    static constexpr std::string_view TEXTURE = "texture"; ///< The texture times the colour constant.

    /// As `TEXTURE`, plus the ambient constant. Set the texture before this program.
    static constexpr std::string_view LIGHTING = "lighting";
};

/// Everything is drawn through this. A device and its objects belong to one graphics context, and are used only on the
/// thread where that is current; after the context is lost they are dropped and made again.
class GraphicsDevice : public GraphicsResource {
public:
    /// A device for the current context.
    static vboost::shared_ptr<GraphicsDevice> create();

    /// Null for an unknown type.
    static const char* getDeviceString(DeviceImplType type);
    [[nodiscard]] virtual DeviceImplType getDeviceType() const = 0;

    virtual vboost::shared_ptr<VertexBuffer> createVertexBuffer(unsigned byteCount, const void* bytes) = 0;
    virtual vboost::shared_ptr<IndexBuffer> createIndexBuffer(unsigned count, const std::uint16_t* indices) = 0;

    /// Null pixels leave the texture to be filled by `setSubData`.
    virtual vboost::shared_ptr<Texture2D> createTexture2D(unsigned width, unsigned height, TextureFormat format,
                                                          TextureFilter filter, TextureWrap wrapS, TextureWrap wrapT,
                                                          const void* pixels) = 0;

    /// Empty for an unknown name; every device knows the `ProgramNames`.
    virtual vboost::shared_ptr<Program> createProgram(std::string_view name) = 0;

    virtual void clearTarget(const Math::Color& color) = 0;
    virtual void clearDepth() = 0;

    /// An empty pointer unbinds.
    virtual void setVertexBuffer(const vboost::shared_ptr<VertexBuffer>& buffer) = 0;
    virtual void setIndexBuffer(const vboost::shared_ptr<IndexBuffer>& buffer) = 0;
    virtual void setTexture(int stage, const vboost::shared_ptr<Texture2D>& texture) = 0;
    virtual void setProgram(const vboost::shared_ptr<Program>& program) = 0;

    /// These three are borrowed, not copied, until the last draw that uses them.
    virtual void setVertexBufferUP(const void* vertices) = 0;
    virtual void setIndexBufferUP(const std::uint16_t* indices) = 0;
    virtual void setVertexDeclaration(const VertexDeclaration& declaration) = 0;

    virtual void setConstant(const char* name, float value) = 0;
    virtual void setConstant(const char* name, const float* values, unsigned count) = 0;

    /// Nothing is drawn before a vertex declaration is set.
    virtual void drawPrimitives(PrimitiveType type, int firstVertex, int vertexCount) = 0;
    virtual void drawIndexedPrimitives(PrimitiveType type, int firstIndex, int indexCount) = 0;

    /// An implementation applies the state, and records it by calling these.
    virtual void setBlendState(const BlendState& state) { blendState_ = state; }
    virtual void setDepthStencilState(const DepthStencilState& state) { depthStencilState_ = state; }
    virtual void setRasterizerState(const RasterizerState& state) { rasterizerState_ = state; }
    virtual void setViewport(const Viewport& viewport) { viewport_ = viewport; }
    virtual void setScissorRect(const ScissorRect& rect) { scissorRect_ = rect; }

    [[nodiscard]] const BlendState& getBlendState() const { return blendState_; }
    [[nodiscard]] const DepthStencilState& getDepthStencilState() const { return depthStencilState_; }
    [[nodiscard]] const RasterizerState& getRasterizerState() const { return rasterizerState_; }
    [[nodiscard]] const Viewport& getViewport() const { return viewport_; }
    [[nodiscard]] const ScissorRect& getScissorRect() const { return scissorRect_; }

    /// What both renderers do first in a frame: clears, and sets alpha blending and otherwise default states.
    void startFrame(const Math::Color& background, int width, int height);

private:
    BlendState blendState_;
    DepthStencilState depthStencilState_;
    RasterizerState rasterizerState_;
    Viewport viewport_;
    ScissorRect scissorRect_;
};

} // namespace Render::API
