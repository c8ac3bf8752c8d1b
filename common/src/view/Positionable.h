#pragma once

#include "common/src/math/Vertex.h"
#include "common/src/view/Animator.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/// Something that has a place on the map, and the rules that tie world points to the tile grid.
/// The world is the square from 0 to 2^31 - 1, x eastward and y southward. Zoom z has 2^(z + 1) tiles a side.
class Positionable {
public:
    static constexpr int MAX_ZOOM = 17;

    Positionable() = default;

    /// A copy stands still, whatever the original is doing.
    Positionable(const Positionable& other) : position_(other.position_) {}
    Positionable& operator=(const Positionable&) = delete;

    [[nodiscard]] const Vertex<2, int>& getPosition() const { return position_; }
    void setPosition(const Vertex<2, int>& position) { position_ = position; }

    [[nodiscard]] PointAnimator& getPositionAnimator() { return positionAnimator_; }
    void update(int ms) { positionAnimator_.update(ms); }

    [[nodiscard]] static constexpr int clampToWorld(std::int64_t coordinate)
    {
        return static_cast<int>(std::clamp<std::int64_t>(coordinate, 0, INT32_MAX));
    }

    /// A tile of `zoom` is 2^shift world units wide.
    [[nodiscard]] static constexpr int getWorldShift(int zoom) { return 30 - zoom; }

    /// The tile of `zoom` that holds `point`.
    static void getIndex(int& x, int& y, int zoom, const Vertex<2, int>& point)
    {
        const int shift = std::min(getByteShift(zoom), COORDINATE_BITS - 1);
        x = point.x >> shift;
        y = point.y >> shift;
    }

    /// The top-left corner of a tile. The world's far edge, 2^31, wraps: subtract such corners with wrap-around.
    [[nodiscard]] static Vertex<2, int> getPosition(int x, int y, int zoom)
    {
        const int shift = getByteShift(zoom);
        const auto corner = [shift](int index) { return static_cast<int>(static_cast<std::uint32_t>(index) << shift); };
        return shift < COORDINATE_BITS ? Vertex<2, int>{corner(x), corner(y)} : Vertex<2, int>{0, 0};
    }

    /// Adds the tiles that the segment crosses, and leaves all of `tiles` sorted and free of duplicates.
    static void getTilesOnLine(int zoom, const Vertex<2, int>& a, const Vertex<2, int>& b,
                               std::vector<Vertex<2, int>>& tiles);

private:
    static constexpr int COORDINATE_BITS = 32;

    static constexpr int getByteShift(int zoom) { return static_cast<unsigned char>(getWorldShift(zoom)); }

    Vertex<2, int> position_{0, 0};
    PointAnimator positionAnimator_{&position_};
};
