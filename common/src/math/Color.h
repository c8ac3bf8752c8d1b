#pragma once

#include <array>
#include <cstdint>

namespace Math {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color gray;

    /// The rows of the night-mode matrix, in fixed point. Each sums to one.
    using InverseMask = std::array<std::uint32_t, 3>;
    static constexpr int INVERSE_SHIFT = 20;
    static constexpr InverseMask INVERSE_MASK_RED = {42959, 441598, 564019};
    static constexpr InverseMask INVERSE_MASK_GREEN = {564007, 43115, 441454};
    static constexpr InverseMask INVERSE_MASK_BLUE = {441441, 564164, 42971};

    /// The night-mode colour: light and dark change places while the hue roughly stays. Alpha is kept.
    [[nodiscard]] constexpr Color inverseRGB() const
    {
        const auto mix = [this](const InverseMask& mask) {
            return static_cast<std::uint8_t>((mask[0] * (255U - r) + mask[1] * (255U - g) + mask[2] * (255U - b)) >>
                                             INVERSE_SHIFT);
        };
        return {mix(INVERSE_MASK_RED), mix(INVERSE_MASK_GREEN), mix(INVERSE_MASK_BLUE), a};
    }

    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::white{255, 255, 255};
inline constexpr Color Color::black{0, 0, 0};
inline constexpr Color Color::red{255, 0, 0};
inline constexpr Color Color::green{0, 255, 0};
inline constexpr Color Color::blue{0, 0, 255};
inline constexpr Color Color::gray{127, 127, 127};

} // namespace Math
