#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/math/Color.h"
#include "host/egl/EglSurface.h"

#include <functional>
#include <iosfwd>
#include <vector>

namespace Math {

std::ostream& operator<<(std::ostream& stream, const Color& color);

} // namespace Math

namespace Testing {

/// Pixels for tests to encode, upload and compare.
class Picture {
public:
    enum class Png { GREY, GREY_ALPHA, PALETTED, RGB, RGBA };

    Picture(int width, int height, const std::function<Math::Color(int x, int y)>& colorAt);
    Picture(int width, int height, Math::Color color);

    /// Red and green above, blue and white below.
    static Picture quartered(int width, int height);

    /// What has been drawn on the surface, made opaque.
    static Picture of(const Phone::EglSurface& surface);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Math::Color at(int x, int y) const { return pixels_.at(static_cast<std::size_t>(y) * width_ + x); }

    /// The first `channels` of red, green, blue and alpha, for each pixel.
    [[nodiscard]] IO::Bytes raw(int channels = 4) const;

    /// The grey forms take the red channel. A palette lists the colours in the order of their first use.
    [[nodiscard]] IO::Bytes png(Png kind = Png::RGB, int bitDepth = 8, bool interlaced = false) const;
    [[nodiscard]] IO::Bytes jpeg(bool grey = false) const;

    bool operator==(const Picture&) const = default;

private:
    int width_;
    int height_;
    std::vector<Math::Color> pixels_;
};

/// The largest difference in red, green or blue.
int colorDistance(Math::Color a, Math::Color b);

/// How many textures the current context holds.
int liveTextureCount();

} // namespace Testing
