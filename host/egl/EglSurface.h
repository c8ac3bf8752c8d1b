#pragma once

#include <cstdint>
#include <span>

namespace Phone {

/// An off-screen surface with a depth buffer, and an OpenGL ES 1.1 context that stays current on the creating thread.
/// It needs no display. Failures throw `std::runtime_error`.
class EglSurface {
public:
    EglSurface(int width, int height);
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;
    ~EglSurface() { destroy(); }

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    /// The context and its objects stay.
    void resize(int width, int height);

    /// Loses every GL object and state, as a phone does when the application leaves the screen.
    void replaceContext();

    /// Fills `width() * height()` values of 0xRRGGBB, the top row first.
    void readPixels(std::span<std::uint32_t> pixels) const;

private:
    void destroy();

    // EGL's handles, spelled out to keep its header from everyone who includes this one.
    void* display_;
    void* config_;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace Phone
