#pragma once

#include "common/src/render/api/GraphicsResource.h"

namespace Render::API::GLES1 {

/// A set-up of the fixed-function pipeline that stands in for a shader.
class ProgramImpl : public Program {
public:
    void release() override {}

    virtual void apply() = 0;
    virtual void revert() = 0;

    /// Gets the constants that the device does not handle itself.
    virtual void setConstant(const char* /*name*/, const float* /*values*/, unsigned /*count*/) {}
};

class ColorProgram final : public ProgramImpl {
public:
    void apply() override {}
    void revert() override {}
};

class TextureProgram final : public ProgramImpl {
public:
    void apply() override;
    void revert() override;
};

/// The second texture unit adds its environment colour to the result of the first.
class LightingProgram final : public ProgramImpl {
public:
    void apply() override;
    void revert() override;
    void setConstant(const char* name, const float* values, unsigned count) override;
};

} // namespace Render::API::GLES1
