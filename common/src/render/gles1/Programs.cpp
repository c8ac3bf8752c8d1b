#include "common/src/render/gles1/Programs.h"

#include "common/src/render/api/GraphicsDevice.h"

#include <GLES/gl.h>

namespace Render::API::GLES1 {

void TextureProgram::apply()
{
    glEnable(GL_TEXTURE_2D);
}

void TextureProgram::revert()
{
    glDisable(GL_TEXTURE_2D);
}

void LightingProgram::apply()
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

void LightingProgram::revert()
{
    glActiveTexture(GL_TEXTURE1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
}

void LightingProgram::setConstant(const char* name, const float* values, unsigned /*count*/)
{
    if (name != UniformConstants::UNIFORM_AMBIENT)
        return;
    glActiveTexture(GL_TEXTURE1);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, values);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace Render::API::GLES1
