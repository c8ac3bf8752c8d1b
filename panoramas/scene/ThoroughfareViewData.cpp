#include "panoramas/scene/ThoroughfareViewData.h"

#include "panoramas/scene/Camera.h"

#include <algorithm>
#include <vector>

namespace StreetView {

namespace {

using enum ThoroughfareViewData::ArrowVertex;

constexpr TexturedVertex LINE_VERTICES[] = {{{-1, 0, 0}, {0, 0}},
                                            {{-1, 0, Camera::CAMERA_ZFAR}, {1, 0}},
                                            {{1, 0, Camera::CAMERA_ZFAR}, {1, 1}},
                                            {{1, 0, 0}, {0, 1}}};
constexpr uint16_t LINE_INDICES[] = {0, 1, 2, 0, 2, 3};

constexpr float HALF_SHAFT = ThoroughfareViewData::arrowThickness / 2;
constexpr float TAIL_Z = 0.8F;
constexpr float NECK_Z = TAIL_Z + ThoroughfareViewData::arrowHeight;
constexpr float TIP_Z = 2.3F;

constexpr TexturedVertex ARROW_VERTICES[] = {
    {{-HALF_SHAFT, 0, TAIL_Z}, {0.75F, 0}},
    {{-HALF_SHAFT, 0, NECK_Z}, {0.75F, 0.5F}},
    {{HALF_SHAFT, 0, NECK_Z}, {0.25F, 0.5F}},
    {{HALF_SHAFT, 0, TAIL_Z}, {0.25F, 0}},
    {{-1, 0, NECK_Z}, {1, 0.5F}},
    {{1, 0, NECK_Z}, {0, 0.5F}},
    {{0, 0, TIP_Z}, {0.5F, 1}},
};
constexpr uint16_t ARROW_INDICES[] = {0, 1, 2, 0, 2, 3, 4, 6, 1, 1, 6, 2, 2, 6, 5};
constexpr uint16_t OUTLINE[] = {TAIL_LEFT, NECK_LEFT, HEAD_LEFT, TIP, HEAD_RIGHT, NECK_RIGHT, TAIL_RIGHT, TAIL_LEFT};

constexpr float FLAT_BORDER_HALF_WIDTH = 0.04F;
constexpr unsigned TEXTURE_SIDE = 32;

enum class Border { WALL, FLAT };

/// A ribbon along each edge: the middle of the texture is stretched along it, and the two halves are its caps.
Mesh borderOf(Border kind)
{
    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    for (size_t edge = 0; edge + 1 < std::size(OUTLINE); ++edge) {
        const Vertex3f from = ARROW_VERTICES[OUTLINE[edge]].position;
        const Vertex3f to = ARROW_VERTICES[OUTLINE[edge + 1]].position;
        const Vertex3f cap = kind == Border::FLAT ? Math::normalized(to - from) * FLAT_BORDER_HALF_WIDTH : Vertex3f();
        const Vertex3f side = kind == Border::FLAT ? Vertex3f(-cap.z, 0, cap.x) : Vertex3f(0, 1, 0);

        for (const size_t corner : {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7})
            indices.push_back(static_cast<uint16_t>(vertices.size() + corner));
        for (const auto& [middle, u] : {std::pair(from - cap, 0.0F), {from, 0.5F}, {to, 0.5F}, {to + cap, 1.0F}})
            vertices.insert(vertices.end(), {{middle - side, {u, 0}}, {middle + side, {u, 1}}});
    }
    return {vertices, indices};
}

/// White: opaque in the middle, and fading over eight rows at each side.
Math::Color linePixel(int /*column*/, int row)
{
    constexpr int RAMP_ROWS = 8;
    const int fromEdge = std::min({row, static_cast<int>(TEXTURE_SIDE) - row, RAMP_ROWS});
    return {255, 255, 255, static_cast<uint8_t>(255 * fromEdge / RAMP_ROWS)};
}

/// A soft black disc about the four middle pixels.
Math::Color borderPixel(int column, int row)
{
    constexpr float RADIUS = 13;
    constexpr int MIDDLE = TEXTURE_SIDE / 2;
    const auto fromMiddle = [](int at) { return at < MIDDLE ? MIDDLE - 1 - at : at - MIDDLE; };
    const float distance = Math::length(Math::toFloat(Vertex2i(fromMiddle(column), fromMiddle(row))));
    return {.a = static_cast<uint8_t>(255 * std::max(1 - distance / RADIUS, 0.0F))};
}

} // namespace

std::span<const TexturedVertex> ThoroughfareViewData::getArrowVertices()
{
    return ARROW_VERTICES;
}

ThoroughfareViewData::ThoroughfareViewData()
    : line(LINE_VERTICES, LINE_INDICES)
    , arrow(ARROW_VERTICES, ARROW_INDICES)
    , wallBorder(borderOf(Border::WALL))
    , flatBorder(borderOf(Border::FLAT))
    , lineTexture(makeTexture(TEXTURE_SIDE, linePixel))
    , borderTexture(makeTexture(TEXTURE_SIDE, borderPixel))
{}

} // namespace StreetView
