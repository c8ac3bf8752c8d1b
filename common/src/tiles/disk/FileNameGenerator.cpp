#include "common/src/tiles/disk/FileNameGenerator.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Orvik::Manager::Disk::Core {

namespace {

constexpr int MAX_ZOOM = 23;
constexpr size_t MAX_PATH_LENGTH = 255;
constexpr unsigned SQUARE_BITS = 8;
constexpr unsigned DIGIT_BITS = 4;
/// What follows the root: a layer and a zoom of any int, at most four digit pairs and the quadrant.
constexpr size_t TAIL_CAPACITY = 64;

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
    const auto place = placeOf(id);
    auto name = place ? nameOf(place->file) : std::nullopt;
    if (!name)
        return std::nullopt;
    return TileFileNameAndHash{.name = std::move(*name), .hash = place->hash};
}

std::optional<TilePlace> FileNameGenerator::placeOf(const TileID& id)
{
    if (id.zoom < 0 || id.zoom > MAX_ZOOM)
        return std::nullopt;
    const auto x = static_cast<unsigned>(id.x);
    const auto y = static_cast<unsigned>(id.y);
    if ((x | y) >> (SQUARE_BITS + DIGIT_BITS * squareDigits(id.zoom)) != 0)
        return std::nullopt;
    constexpr unsigned SIDE_MASK = (1U << FILE_SIDE_BITS) - 1;
    return TilePlace{
        .file = {.layer = id.layer, .zoom = id.zoom, .column = x >> FILE_SIDE_BITS, .row = y >> FILE_SIDE_BITS},
        .hash = static_cast<TileIndex>((x & SIDE_MASK) | (y & SIDE_MASK) << FILE_SIDE_BITS)};
}

std::optional<std::string> FileNameGenerator::nameOf(const TileFileKey& file) const
{
    const unsigned x = file.column << FILE_SIDE_BITS;
    const unsigned y = file.row << FILE_SIDE_BITS;
    std::array<char, TAIL_CAPACITY> tail;
    char* end = tail.data();
    const auto appendNumber = [&end, &tail](int value) {
        *end++ = '/';
        end = std::to_chars(end, tail.data() + tail.size(), value).ptr;
    };
    appendNumber(file.layer);
    appendNumber(file.zoom);
    for (unsigned digit = std::max(squareDigits(file.zoom), 1U); digit-- > 0;) {
        const unsigned shift = SQUARE_BITS + DIGIT_BITS * digit;
        end = std::copy_n(std::array{'/', hexDigit(x >> shift), hexDigit(y >> shift)}.begin(), 3, end);
    }
    const unsigned quadrant = (x >> FILE_SIDE_BITS & 1) << 1 | (y >> FILE_SIDE_BITS & 1);
    *end++ = hexDigit(quadrant);
    const auto tailLength = static_cast<size_t>(end - tail.data());
    if (root_.size() + tailLength > MAX_PATH_LENGTH)
        return std::nullopt;
    std::string name;
    name.reserve(root_.size() + tailLength);
    name.append(root_).append(tail.data(), tailLength);
    return name;
}

} // namespace Orvik::Manager::Disk::Core
