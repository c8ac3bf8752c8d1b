#pragma once

#include "common/src/math/GeomHelper.h"

#include <array>

/// A world rectangle as Java gets it: min x, min y, max x, max y.
using WorldRect = std::array<int, 4>;

/// The circle that the camera fits to show a region; a little smaller than the one through its corners.
Util::BoundingCircle circleForRegion(int x1, int x2, int y1, int y2);

/// Twice as wide and high about the same middle, as far as the world reaches.
WorldRect extended(const WorldRect& rect);
