/*
 * Holds what decoded tiles have in common: reading the header, placing the tile in the world and
 * fading it in. initFromStream takes the header off the stream, and initFromMainThread restarts
 * the fade whose phase setLayerAlpha later reads.
 */
#include "common/src/tiles/Tile.h"

#include "common/src/io/InputStream.h"

#include <array>

bool Tile::initFromStream(IO::InputStream* stream)
{
    constexpr int size = Orvik::TileHeader::SIZE;
    return stream->read(header_.bytes.data(), size) == size && Orvik::TileHeader::check(header_);
}

bool Tile::initFromMainThread()
{
    fadeSwitch_.reset();
    fadeSwitch_.toggle();
    return true;
}

void Tile::setTileID(const Orvik::TileID& id)
{
    id_ = id;
    setPosition(getPosition(id.x, id.y, id.zoom));
}

void Tile::setLayerAlpha(uint8_t layerAlpha)
{
    // At the full phase, OPAQUE_ALPHA, the result is layerAlpha itself; at phase zero it is zero.
    setAlpha(static_cast<uint8_t>(fadeSwitch_.getScaledPhase(OPAQUE_ALPHA) * layerAlpha / OPAQUE_ALPHA));
}

bool Tile::checkFormat(IO::InputStream* stream, std::string_view magic, int version)
{
    constexpr int magicSize = 4;
    std::array<char, magicSize> found{};
    if (stream->read(found.data(), magicSize) != magicSize)
        return false;
    // As a C string: a magic shorter than four characters ends with its terminating zero.
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A magic of "AB" matches the bytes A, B, 0 and then anything, yet all four bytes are
        // consumed, so the version is read from the same place.
        const char expected = i < magic.size() ? magic[i] : '\0';
        if (found[i] != expected)
            return false;
        if (expected == '\0')
            break;
    }
    return stream->readInt() == version;
}
