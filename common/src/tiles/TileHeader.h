#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Orvik {

/// The first bytes of every tile blob, the same on the wire and on disk (docs/formats/tiles.md).
struct TileHeader {
    static constexpr size_t SIZE = 38;
    static constexpr size_t CHECKSUM_SIZE = 16;

    /// The header at the start of a blob; all zeros, which fails `check`, if the blob is too short to have one.
    [[nodiscard]] static TileHeader of(std::span<const uint8_t> blob);

    /// True for a header of the one known format that announces a tile of some size.
    [[nodiscard]] static bool check(const TileHeader& header);

    /// Opaque to the client; lets the server confirm that a stored copy is still current.
    [[nodiscard]] std::span<const uint8_t, CHECKSUM_SIZE> checksum() const;

    [[nodiscard]] int dataVersion() const;
    void setDataVersion(int version);

    /// The scale, in percent, that the tile was drawn for.
    [[nodiscard]] int scale() const;
    void setScale(int scale);

    /// What the memory cache charges for the tile; not necessarily the length of the blob.
    [[nodiscard]] uint32_t size() const;

    std::array<uint8_t, SIZE> bytes{};
};

} // namespace Orvik
