/*
 * Reads and writes the fixed-offset fields of a tile blob's header directly in its raw bytes, so
 * the header can be copied back into a blob unchanged. All numbers pass through field16 and
 * setField16, which are little-endian whatever the platform.
 */
#include "common/src/tiles/TileHeader.h"

#include "common/src/tiles/TileID.h"

#include <algorithm>
#include <string_view>

namespace Orvik {

namespace {

constexpr std::string_view MAGIC = "VTLD";
constexpr size_t FIRST_FORMAT_FIELD_OFFSET = 4;
constexpr size_t SECOND_FORMAT_FIELD_OFFSET = 6;
constexpr size_t CHECKSUM_OFFSET = 8;
constexpr size_t DATA_VERSION_OFFSET = 24;
constexpr size_t SCALE_CODE_OFFSET = 30;
constexpr size_t SIZE_OFFSET = 34;
constexpr uint16_t KNOWN_FORMAT = 1;

// The low byte comes first: the bytes 0x34 0x12 give 0x1234. The offset must leave room for two
// bytes.
uint16_t field16(const TileHeader& header, size_t offset)
{
    return static_cast<uint16_t>(header.bytes[offset] | header.bytes[offset + 1] << 8);
}

void setField16(TileHeader& header, size_t offset, int value)
{
    header.bytes[offset] = static_cast<uint8_t>(value);
    header.bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

TileHeader TileHeader::of(std::span<const uint8_t> blob)
{
    TileHeader header;
    if (blob.size() >= SIZE)
        std::copy_n(blob.begin(), SIZE, header.bytes.begin());
    return header;
}

bool TileHeader::check(const TileHeader& header)
{
    return std::equal(MAGIC.begin(), MAGIC.end(), header.bytes.begin()) &&
           field16(header, FIRST_FORMAT_FIELD_OFFSET) == KNOWN_FORMAT &&
           field16(header, SECOND_FORMAT_FIELD_OFFSET) == KNOWN_FORMAT && header.size() != 0;
}

std::span<const uint8_t, TileHeader::CHECKSUM_SIZE> TileHeader::checksum() const
{
    return std::span(bytes).subspan<CHECKSUM_OFFSET, CHECKSUM_SIZE>();
}

int TileHeader::dataVersion() const
{
    return field16(*this, DATA_VERSION_OFFSET);
}

// Only the low 16 bits are stored.
void TileHeader::setDataVersion(int version)
{
    setField16(*this, DATA_VERSION_OFFSET, version);
}

int TileHeader::scale() const
{
    // The field holds the difference from the normal scale, so 200 percent is stored as 100 and a
    // zero field means 100 percent.
    return NORMAL_TILE_SCALE + field16(*this, SCALE_CODE_OFFSET);
}

void TileHeader::setScale(int scale)
{
    setField16(*this, SCALE_CODE_OFFSET, scale - NORMAL_TILE_SCALE);
}

uint32_t TileHeader::size() const
{
    // Two 16-bit halves, the low one first: halves of 0 and 1 give 65536. The cast widens the high
    // half to unsigned before the shift.
    return field16(*this, SIZE_OFFSET) | static_cast<uint32_t>(field16(*this, SIZE_OFFSET + 2)) << 16;
}

} // namespace Orvik
