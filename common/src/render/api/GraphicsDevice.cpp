/*
 * Holds what the devices share: the uniform arrays whose addresses serve as keys, the device
 * names, and the start of a frame, which works through the virtual setters of the concrete device.
 */
#include "common/src/render/api/GraphicsDevice.h"

namespace Render::API {

const char UniformConstants::UNIFORM_TEXTURE_SCALE[] = "aTextureScale";
const char UniformConstants::UNIFORM_MATRIX_WVP[] = "aMatrixWVP";
const char UniformConstants::UNIFORM_LINE_SIZE[] = "aLineSize";
const char UniformConstants::UNIFORM_POINT_SIZE[] = "aPointSize";
const char UniformConstants::UNIFORM_AMBIENT[] = "aAmbient";
const char UniformConstants::UNIFORM_COLOR[] = "aColor";

const char* GraphicsDevice::getDeviceString(DeviceImplType type)
{
    switch (type) {
    case DeviceImplType::GLES1:
        return "gles1";
    case DeviceImplType::GLES2:
        return "gles2";
    case DeviceImplType::D3D10:
        return "d3d10";
    }
    return nullptr;
}

void GraphicsDevice::startFrame(const Math::Color& background, int width, int height)
{
    // The states come first: a scissor test or depth mask left by the last frame would limit the clearing.
    setBlendState(BlendState::ALPHA_BLEND);
    // The default has depth writes on, without which `clearDepth` would change nothing.
    setDepthStencilState({});
    setRasterizerState({});
    // An empty rectangle limits nothing here, as the default rasterizer state has just switched
    // the scissor test off.
    setScissorRect({});
    setViewport({.width = width, .height = height});
    clearTarget(background);
    clearDepth();
}

} // namespace Render::API
