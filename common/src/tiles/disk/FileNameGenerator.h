#pragma once

#include "common/src/tiles/disk/CacheFormat.h"

#include <optional>
#include <string>
#include <tuple>

namespace Orvik::Manager::Disk::Core {

struct TileFileNameAndHash {
    std::string name;
    TileIndex hash = 0;
};

/// One cache file: the square of tiles of one layer and zoom that it holds.
struct TileFileKey {
    int layer = 0;
    int zoom = 0;
    unsigned column = 0;
    unsigned row = 0;

    // Spelt out: clang-tidy 14 takes a defaulted three-way comparison for a use of 0 as a null pointer.
    friend bool operator==(const TileFileKey&, const TileFileKey&) = default;
    friend bool operator<(const TileFileKey& a, const TileFileKey& b)
    {
        return std::tie(a.layer, a.zoom, a.column, a.row) < std::tie(b.layer, b.zoom, b.column, b.row);
    }
};

struct TilePlace {
    TileFileKey file;
    TileIndex hash = 0;
};

/// Says in which file under a root directory a tile belongs, and where in that file.
class FileNameGenerator {
public:
    explicit FileNameGenerator(std::string root) : root_(std::move(root)) {}

    /// Nothing for a tile outside the grid, or when the path would be too long.
    [[nodiscard]] std::optional<TileFileNameAndHash> hashAndNameForTile(const TileID& id) const;

    /// Nothing for a tile outside the grid. Needs no name, which is made only for a file that is to be opened.
    [[nodiscard]] static std::optional<TilePlace> placeOf(const TileID& id);

    /// Nothing when the path would be too long.
    [[nodiscard]] std::optional<std::string> nameOf(const TileFileKey& file) const;

private:
    std::string root_;
};

} // namespace Orvik::Manager::Disk::Core
