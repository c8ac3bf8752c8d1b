#pragma once

#include "pal/device/Device.h"

#include <array>

namespace StreetView {

/// The sizes of the house plates, in pixels, for three classes of screen density.
namespace ScaleUtils {

constexpr size_t SIZE_COUNT = 3;

constexpr std::array<int, SIZE_COUNT> houseMarkerMinimalWidths = {37, 49, 73};
/// From the plate's top down to where the text is set.
constexpr std::array<int, SIZE_COUNT> houseMarkerFontHeights = {17, 18, 26};
constexpr std::array<int, SIZE_COUNT> houseMarkerHeights = {32, 40, 55};
constexpr std::array<int, SIZE_COUNT> extraTapMargins = {7, 10, 15};

inline size_t getScaleIndex()
{
    constexpr float MEDIUM_DPI = 165;
    constexpr float BIG_DPI = 240;
    const float dpi = kdDotsPerInchVRL();
    return dpi < MEDIUM_DPI ? 0 : dpi < BIG_DPI ? 1 : 2;
}

} // namespace ScaleUtils

} // namespace StreetView
