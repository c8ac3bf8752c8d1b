#include "common/src/tiles/disk/FileNameGenerator.h"

#include <algorithm>

namespace Orvik::Manager::Disk::Core {

namespace {

constexpr int MAX_ZOOM = 23;
constexpr size_t MAX_PATH_LENGTH = 255;
constexpr unsigned SQUARE_BITS = 8;
constexpr unsigned DIGIT_BITS = 4;

/// How many hexadecimal digits number the 256 x 256 squares along one side of a zoom.
unsigned squareDigits(int zoom)
{
    return static_cast<unsigned>(std::max(0, zoom / 4 - 1));
}

char hexDigit(unsigned value)
{
    return "0123456789abcdef"[value & 0xF];
}

} // namespace

std::optional<TileFileNameAndHash> FileNameGenerator::hashAndNameForTile(const TileID& id) const
{
    if (id.zoom < 0 || id.zoom > MAX_ZOOM)
        return std::nullopt;
    const auto x = static_cast<unsigned>(id.x);
    const auto y = static_cast<unsigned>(id.y);
    const unsigned digits = squareDigits(id.zoom);
    if ((x | y) >> (SQUARE_BITS + DIGIT_BITS * digits) != 0)
        return std::nullopt;

    std::string name;
    name.reserve(MAX_PATH_LENGTH);
    name.append(root_).append(1, '/').append(std::to_string(id.layer)).append(1, '/').append(std::to_string(id.zoom));
    for (unsigned digit = std::max(digits, 1U); digit-- > 0;) {
        const unsigned shift = SQUARE_BITS + DIGIT_BITS * digit;
        name += {'/', hexDigit(x >> shift), hexDigit(y >> shift)};
    }
    const unsigned quadrant = (x >> FILE_SIDE_BITS & 1) << 1 | (y >> FILE_SIDE_BITS & 1);
    name += hexDigit(quadrant);
    if (name.size() > MAX_PATH_LENGTH)
        return std::nullopt;

    constexpr unsigned SIDE_MASK = (1U << FILE_SIDE_BITS) - 1;
    const auto index = static_cast<TileIndex>((x & SIDE_MASK) | (y & SIDE_MASK) << FILE_SIDE_BITS);
    return TileFileNameAndHash{.name = std::move(name), .hash = index};
}

} // namespace Orvik::Manager::Disk::Core
