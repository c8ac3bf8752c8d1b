#pragma once

#include "common/src/math/Vertex.h"

#include <algorithm>

namespace Util {

/// Cuts line segments to a rectangle, whose border counts as inside.
template <std::floating_point T>
class FastClipper {
public:
    using Point = Vertex<2, T>;

    FastClipper(const Point& min, const Point& max) : min_(min), max_(max) {}

    /// False when nothing of the segment lies inside. Otherwise an end that lay outside has moved onto the border.
    bool clip(Point& from, Point& to) const
    {
        const Point start = from;
        const Point step = to - from;
        T enter = 0;
        T leave = 1;
        for (int axis = 0; axis < 2; ++axis) {
            if (step[axis] == 0) {
                if (start[axis] < min_[axis] || start[axis] > max_[axis])
                    return false;
                continue;
            }
            const T atMin = (min_[axis] - start[axis]) / step[axis];
            const T atMax = (max_[axis] - start[axis]) / step[axis];
            enter = std::max(enter, std::min(atMin, atMax));
            leave = std::min(leave, std::max(atMin, atMax));
        }
        if (enter > leave)
            return false;
        from = start + step * enter;
        if (leave < 1)
            to = start + step * leave;
        return true;
    }

private:
    Point min_;
    Point max_;
};

} // namespace Util
