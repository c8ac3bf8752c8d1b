/*
 * Checks the conversion between world points and tile indices, and the list of tiles under a line.
 * The sides of a tile double with each zoom level down.
 */
#include "common/src/view/Positionable.h"

#include <gtest/gtest.h>

namespace {

using Tiles = std::vector<Vertex2i>;

Vertex2i indexOf(const Vertex2i& point, int zoom)
{
    Vertex2i tile;
    Positionable::getIndex(tile.x, tile.y, zoom, point);
    return tile;
}

TEST(Positionable, TiesWorldPointsToTheTileGrid)
{
    // A tile is 8192 units wide at zoom 17: 3 * 8192 = 24576.
    EXPECT_EQ(Positionable::getPosition(3, 5, 17), Vertex2i(24576, 40960));
    EXPECT_EQ(indexOf({24576, 40960}, 17), Vertex2i(3, 5));
    EXPECT_EQ(indexOf({24576, 40960}, 16), Vertex2i(1, 2));
    EXPECT_EQ(indexOf({1 << 30, 0}, 0), Vertex2i(1, 0));
    // At zoom -2 a tile would be 2^32 wide, more than an int holds, so all points fall into tile
    // 0.
    EXPECT_EQ(indexOf({1 << 30, 0}, -2), Vertex2i(0, 0));
    EXPECT_EQ(Positionable::getPosition(1, 1, -2), Vertex2i(0, 0));
}

TEST(Positionable, ListsEachTileUnderSeveralSegmentsOnceAndInOrder)
{
    Tiles tiles;
    Positionable::getTilesOnLine(17, {30000, 100}, {100, 100}, tiles);
    EXPECT_EQ(tiles, (Tiles{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    // It passes below the corner that the two end tiles share.
    Positionable::getTilesOnLine(17, {1000, 7000}, {9000, 15000}, tiles);
    // The second call adds to the same list, sorted by x and then y, and does not repeat 0, 0.
    EXPECT_EQ(tiles, (Tiles{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0}}));
}

} // namespace
