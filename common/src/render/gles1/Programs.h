#pragma once

#include "common/src/render/api/GraphicsResource.h"
#include "pal/vboost/vboost.h"

#include <string_view>

namespace Render::API::GLES1 {

/// A set-up of the fixed-function pipeline that stands in for a shader.
class ProgramImpl : public Program {
public:
    /// Empty for an unknown name.
    static vboost::shared_ptr<ProgramImpl> create(std::string_view name);

    void release() override {}

    virtual void apply() = 0;
    virtual void revert() = 0;

    /// Gets the constants that the device does not handle itself.
    virtual void setConstant(const char* /*name*/, const float* /*values*/, unsigned /*count*/) {}
};

} // namespace Render::API::GLES1
