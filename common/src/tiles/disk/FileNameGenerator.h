#pragma once

#include "common/src/tiles/disk/CacheFormat.h"

#include <optional>
#include <string>

namespace Orvik::Manager::Disk::Core {

struct TileFileNameAndHash {
    std::string name;
    TileIndex hash = 0;
};

/// Says in which file under a root directory a tile belongs, and where in that file.
class FileNameGenerator {
public:
    explicit FileNameGenerator(std::string root) : root_(std::move(root)) {}

    /// Nothing for a tile outside the grid, or when the path would be too long.
    [[nodiscard]] std::optional<TileFileNameAndHash> hashAndNameForTile(const TileID& id) const;

private:
    std::string root_;
};

} // namespace Orvik::Manager::Disk::Core
