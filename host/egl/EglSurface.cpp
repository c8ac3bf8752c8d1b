/*
 * Keeps an OpenGL ES context and an off-screen pixel buffer on a display that all surfaces of the
 * process share. Construction opens the display, picks a configuration and creates the context, in
 * that order, and then relies on `resize` to create the buffer and make both current. Replacing
 * the context goes through `resize` as well, so that is the one place where a context becomes
 * current.
 */
#include "host/egl/EglSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Phone {

namespace {

constexpr EGLint CHANNEL_BITS = 8;
constexpr EGLint DEPTH_BITS = 16;

// Passes a result through unless it converts to false, as EGL_FALSE and a null handle do.
template <typename Result>
Result require(Result result, const char* step)
{
    if (!result)
        throw std::runtime_error(std::string("Cannot ") + step + ": EGL error " + std::to_string(eglGetError()));
    return result;
}

/// Never terminated, since every surface of the process shares it.
EGLDisplay openDisplay()
{
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    require(eglInitialize(display, nullptr, nullptr), "open the surfaceless display");
    return display;
}

EGLConfig chooseConfig(EGLDisplay display)
{
    constexpr std::array<EGLint, 7> WANTED = {EGL_SURFACE_TYPE,  EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                              EGL_OPENGL_ES_BIT, EGL_DEPTH_SIZE,  DEPTH_BITS,
                                              EGL_NONE};
    // The first call only counts the matches and the second fetches them. If none match, the list
    // is empty and the search below ends in the exception.
    EGLint count = 0;
    eglChooseConfig(display, WANTED.data(), nullptr, 0, &count);
    std::vector<EGLConfig> configs(count);
    eglChooseConfig(display, WANTED.data(), configs.data(), count, &count);

    // The wanted attributes say nothing about colour, so configurations of other colour depths may
    // be listed too. Red is compared exactly: one with 10 bits is passed over.
    const auto found = std::find_if(configs.begin(), configs.end(), [display](EGLConfig config) {
        EGLint bits = 0;
        return eglGetConfigAttrib(display, config, EGL_RED_SIZE, &bits) && bits == CHANNEL_BITS;
    });
    require(found != configs.end(), "find a configuration with 8 bits a channel");
    return *found;
}

EGLContext createContext(EGLDisplay display, EGLConfig config)
{
    constexpr std::array<EGLint, 3> VERSION = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    return require(eglCreateContext(display, config, EGL_NO_CONTEXT, VERSION.data()), "create a context");
}

} // namespace

EglSurface::EglSurface(int width, int height)
    : display_(openDisplay())
    , config_(chooseConfig(display_))
    , context_(createContext(display_, config_))
{
    // The destructor does not run when a constructor throws, so the context created above has to
    // be released here.
    try {
        resize(width, height);
    } catch (...) {
        destroy();
        throw;
    }
}

void EglSurface::resize(int width, int height)
{
    const std::array<EGLint, 5> size = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // The new surface is created before the old one is given up: if this throws, the old surface
    // and its size stay in place.
    EGLSurface next = require(eglCreatePbufferSurface(display_, config_, size.data()), "create a surface");
    // The old surface may still be current here. EGL then puts off its destruction until another
    // is made current, which happens below.
    if (EGLSurface previous = std::exchange(surface_, next))
        eglDestroySurface(display_, previous);
    width_ = width;
    height_ = height;
    require(eglMakeCurrent(display_, surface_, surface_, context_), "make the context current");
}

void EglSurface::replaceContext()
{
    // The new context is created before the old one is destroyed, so a failure to create it leaves
    // the old one in use. The new one becomes current only in `resize`.
    eglDestroyContext(display_, std::exchange(context_, createContext(display_, config_)));
    resize(width_, height_);
}

void EglSurface::readPixels(std::span<std::uint32_t> pixels) const
{
    using Rgba = std::array<std::uint8_t, 4>;
    const auto width = static_cast<std::size_t>(width_);
    std::vector<Rgba> bottomUp(width * height_);
    if (pixels.size() != bottomUp.size())
        throw std::runtime_error("The pixel array does not fit the surface");
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());

    // OpenGL gives the bottom row first, so rows are taken from the end: of a surface 2 wide and 3
    // high, pixels 4 and 5 come first, then 2 and 3, then 0 and 1. Bytes 0x12, 0x34, 0x56 become
    // 0x123456, and alpha is dropped.
    auto next = pixels.begin();
    for (auto rowEnd = bottomUp.end(); rowEnd != bottomUp.begin(); rowEnd -= width_)
        next = std::transform(rowEnd - width_, rowEnd, next, [](Rgba c) { return c[0] << 16 | c[1] << 8 | c[2]; });
}

void EglSurface::destroy()
{
    // EGL puts off destroying a context that is current, so it is released from this thread first.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
}

} // namespace Phone
