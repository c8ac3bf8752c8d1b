#pragma once

#include "common/src/render/api/GraphicsDevice.h"

#include <array>

namespace Render::API::GLES1 {

class ProgramImpl;

/// The device on OpenGL ES 1.1. This folder holds every GL call of the engine.
class GraphicsDeviceImpl final : public GraphicsDevice {
public:
    using ProgramCreator = vboost::shared_ptr<ProgramImpl> (*)();

    static constexpr std::size_t MAX_PROGRAMS = 32;

    /// Adds to the programs that every device can make, unless there are `MAX_PROGRAMS` already. Of equal names the
    /// first holds. Only while the library loads; the name is borrowed for good.
    static void declareProgram(std::string_view name, ProgramCreator creator);

    /// Puts the context into the default states, whatever an earlier device left in it.
    GraphicsDeviceImpl();

    /// For diagnosis: logs a pending GL error and tells whether there was one. Drawing never polls.
    static bool checkError(bool skip = false);

    void release() override {}
    [[nodiscard]] DeviceImplType getDeviceType() const override { return DeviceImplType::GLES1; }

    vboost::shared_ptr<VertexBuffer> createVertexBuffer(unsigned byteCount, const void* bytes) override;
    vboost::shared_ptr<IndexBuffer> createIndexBuffer(unsigned count, const std::uint16_t* indices) override;
    vboost::shared_ptr<Texture2D> createTexture2D(unsigned width, unsigned height, TextureFormat format,
                                                  TextureFilter filter, TextureWrap wrapS, TextureWrap wrapT,
                                                  const void* pixels) override;
    vboost::shared_ptr<Program> createProgram(std::string_view name) override;

    void clearTarget(const Math::Color& color) override;
    void clearDepth() override;

    void setVertexBuffer(const vboost::shared_ptr<VertexBuffer>& buffer) override;
    void setIndexBuffer(const vboost::shared_ptr<IndexBuffer>& buffer) override;
    void setTexture(int stage, const vboost::shared_ptr<Texture2D>& texture) override;
    void setProgram(const vboost::shared_ptr<Program>& program) override;
    void setVertexBufferUP(const void* vertices) override;
    void setIndexBufferUP(const std::uint16_t* indices) override;
    void setVertexDeclaration(const VertexDeclaration& declaration) override { declaration_ = &declaration; }
    void setConstant(const char* name, float value) override;
    void setConstant(const char* name, const float* values, unsigned count) override;

    void drawPrimitives(PrimitiveType type, int firstVertex, int vertexCount) override;
    void drawIndexedPrimitives(PrimitiveType type, int firstIndex, int indexCount) override;

    void setBlendState(const BlendState& state) override;
    void setDepthStencilState(const DepthStencilState& state) override;
    void setRasterizerState(const RasterizerState& state) override;
    void setViewport(const Viewport& viewport) override;
    void setScissorRect(const ScissorRect& rect) override;

private:
    void assignPointers();

    /// Client memory, or null while the data comes from a bound buffer.
    const void* clientVertices_ = nullptr;
    const std::uint16_t* clientIndices_ = nullptr;

    const VertexDeclaration* declaration_ = nullptr;
    std::array<bool, 3> arrayEnabled_{}; ///< Position, colour and texture coordinates.
    vboost::shared_ptr<ProgramImpl> program_;
};

} // namespace Render::API::GLES1
