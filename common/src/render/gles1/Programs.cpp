#include "common/src/render/gles1/Programs.h"

#include "common/src/render/api/GraphicsDevice.h"

#include <GLES/gl.h>

namespace Render::API::GLES1 {

namespace {

class ColorProgram final : public ProgramImpl {
public:
    void apply() override {}
    void revert() override {}
};

class TextureProgram final : public ProgramImpl {
public:
    void apply() override { glEnable(GL_TEXTURE_2D); }
    void revert() override { glDisable(GL_TEXTURE_2D); }
};

/// The second texture unit adds its environment colour to the result of the first.
class LightingProgram final : public ProgramImpl {
public:
    void apply() override
    {
        glEnable(GL_TEXTURE_2D);

        // A unit works only while it has a texture, even one that it never samples.
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);

        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
        glActiveTexture(GL_TEXTURE0);
    }

    void revert() override
    {
        glActiveTexture(GL_TEXTURE1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
    }

    void setConstant(const char* name, const float* values, unsigned /*count*/) override
    {
        if (name != UniformConstants::UNIFORM_AMBIENT)
            return;
        glActiveTexture(GL_TEXTURE1);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, values);
        glActiveTexture(GL_TEXTURE0);
    }
};

} // namespace

vboost::shared_ptr<ProgramImpl> ProgramImpl::create(std::string_view name)
{
    if (name == ProgramNames::COLOR)
        return vboost::make_shared<ColorProgram>();
    if (name == ProgramNames::TEXTURE)
        return vboost::make_shared<TextureProgram>();
    if (name == ProgramNames::LIGHTING)
        return vboost::make_shared<LightingProgram>();
    return nullptr;
}

} // namespace Render::API::GLES1
