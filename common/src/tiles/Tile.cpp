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
    setAlpha(static_cast<uint8_t>(fadeSwitch_.getScaledPhase(OPAQUE_ALPHA) * layerAlpha / OPAQUE_ALPHA));
}

bool Tile::checkFormat(IO::InputStream* stream, std::string_view magic, int version)
{
    constexpr int magicSize = 4;
    std::array<char, magicSize> found{};
    return stream->read(found.data(), magicSize) == magicSize &&
           std::string_view(found.data(), magicSize) == magic.substr(0, magicSize) && stream->readInt() == version;
}
