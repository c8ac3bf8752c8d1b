#pragma once

#include "common/src/tiles/Tile.h"

/// Knows which class holds the tiles of which layer.
class DataFactory {
public:
    /// Empty for a layer that has no class.
    [[nodiscard]] static vboost::shared_ptr<Tile> createForLayer(int layer);

    /// Decodes a blob; empty when that fails. Without a stream the tile stays undecoded.
    [[nodiscard]] static vboost::shared_ptr<Tile> createTile(IO::InputStream* stream, const Orvik::TileID& id);
};
