/*
 * Places, draws and hit-tests one street's guide line, arrow and name. Everything starts from
 * place(), which works out the matrices anew for the given viewpoint, so drawing, label and tap
 * tests share one source of position and no result is kept between calls. Matrix products apply
 * from left to right: the leftmost factor acts first, on the model's own coordinates. Screen
 * positions are compared in pixels from the centre, so pointer positions are converted first.
 */
#include "panoramas/scene/ThoroughfareView.h"

#include "pal/device/Device.h"

#include <algorithm>

namespace StreetView {

namespace {

using Model = ThoroughfareViewData;

constexpr float ARROW_WIDTH_IN_LINE_WIDTHS = 3;
constexpr float ARROW_LENGTH_SCALE = 100;
constexpr float FOCUSED_GROWTH = 1.1F;
constexpr float TAP_AREA_GROWTH = 1.5F;
constexpr float MIN_TAP_AREA_PIXELS = 25;

/// On a screen of this height the upright border keeps the height of its model.
constexpr float BORDER_REFERENCE_PIXELS = 1280;

Matrix scaling(float x, float y, float z)
{
    Matrix matrix;
    matrix.scale({x, y, z});
    return matrix;
}

// Leaves y alone, so resizing an arrow does not change its height above or below the eye.
Matrix flatScaling(float factor)
{
    return scaling(factor, 1, factor);
}

Matrix translation(const Vertex3f& offset)
{
    Matrix matrix;
    matrix.translate(offset);
    return matrix;
}

Vertex3f arrowVertex(Model::ArrowVertex vertex)
{
    return Model::getArrowVertices()[vertex].position;
}

/// The yaw of a camera that looks that way, and the elevation.
Angles getAnglesFromDirection(const Vertex3f& direction)
{
    // Yaw is 0 along +z and grows towards +x, so (1, 0, 0) gives a quarter turn. Rounding can
    // leave a unit vector's y slightly above 1, for which asin would return NaN; the clamp in the
    // return prevents that.
    const Vertex3f unit = Math::normalized(direction);
    return {.horizontal = std::atan2(unit.x, unit.z), .vertical = std::asin(std::clamp(unit.y, -1.0F, 1.0F))};
}

bool isWithin(float value, float low, float high)
{
    // Widens a narrow range about its middle: 100 to 110 is only 10 wide, so 92.5 to 117.5 is
    // accepted. A range of 25 or more is used as it is.
    return std::abs(value - (low + high) / 2) <= std::max(high - low, MIN_TAP_AREA_PIXELS) / 2;
}

} // namespace

// The density and direction are read once, here, while the street's name and focus are read on
// each use and may change later. The direction comes from the member because the argument has been
// moved from.
ThoroughfareView::ThoroughfareView(vboost::shared_ptr<Thoroughfare> thoroughfare, const ThoroughfareStyle& style,
                                   FontManager& fonts)
    : thoroughfare_(std::move(thoroughfare))
    , style_(style)
    , dpi_(kdDotsPerInchVRL())
    , direction_(directionOf(thoroughfare_->direction.horizontal, thoroughfare_->direction.vertical))
    , label_(fonts)
{}

void ThoroughfareView::fillLabel(RenderObjects& objects, const Viewpoint& viewpoint)
{
    label_.setText(UI::Label::FontSize::STREET, thoroughfare_->name, true);
    const float width = std::trunc(label_.getFullSize().x);
    const float height = std::trunc(label_.getFullSize().y);

    const Placement placement = place(viewpoint);
    // Leaves out the growth of a focused arrow, so the name does not jump when focus changes.
    const Matrix world = placement.fit * placement.world(placement.arrow);
    const Vertex2f head = viewpoint.camera.project(world.transformVertex(arrowVertex(Model::HEAD_LEFT)));
    const Vertex3f shaft =
        placement.arrow.transformVertex(arrowVertex(Model::NECK_LEFT) - arrowVertex(Model::TAIL_LEFT));
    // The anchor lies ahead of the eye, so a shaft that runs the same way leads away from the
    // viewer. The text then starts at the head; otherwise it ends there.
    const bool pointsAway = Math::dot(shaft, placement.anchor) >= 0;

    const float edge = viewpoint.camera.getWidth() / 2;
    // The right limit is applied first and the left one last, so the start of a name too wide for
    // the screen wins. With a width of 1080 and a label of 200 by 30, a head at 450 is pulled back
    // to 340, where the text ends at the edge, 540.
    const float left = std::max(std::min(pointsAway ? head.x : head.x - width, edge - width), height - edge);
    label_.updateTopLeftCorner({left, head.y});
    label_.fillRenderObjects(objects);
}

void ThoroughfareView::render(Renderer& renderer, const ThoroughfareViewData& data, const Viewpoint& viewpoint) const
{
    const Placement placement = place(viewpoint);
    // The line goes first so that the arrow covers it.
    renderLine(renderer, data, placement);
    renderArrow(renderer, data, placement, viewpoint.camera.getHeight());
}

void ThoroughfareView::renderLine(Renderer& renderer, const ThoroughfareViewData& data,
                                  const Placement& placement) const
{
    renderer.setWorld(placement.fit * placement.world(placement.line));
    renderer.setColor(style_.lineColor);
    renderer.setTexture(data.lineTexture);
    renderer.drawMesh(data.line);
}

void ThoroughfareView::renderArrow(Renderer& renderer, const ThoroughfareViewData& data, const Placement& placement,
                                   float screenHeight) const
{
    const bool focused = thoroughfare_->focused;
    // The growth comes first in the product, so the arrow swells about its model's origin and not
    // about the eye.
    const Matrix world = flatScaling(focused ? FOCUSED_GROWTH : 1) * placement.fit * placement.world(placement.arrow);
    renderer.setWorld(world);
    renderer.setColor(focused ? style_.focusedArrowColor : style_.arrowColor);
    renderer.setProgram(Renderer::Program::COLOR);
    renderer.drawMesh(data.arrow);

    // Must be set again before leaving: the next view's renderLine() draws with a texture and does
    // not choose a program itself.
    renderer.setProgram(Renderer::Program::TEXTURE);
    // The stretch acts on the model's upright axis before the arrow is turned and placed. A screen
    // 640 pixels high doubles the border's height; one of 2560 halves it.
    renderer.setWorld(scaling(1, BORDER_REFERENCE_PIXELS / screenHeight, 1) * world);
    renderer.setTexture(data.borderTexture);
    renderer.drawMesh(data.wallBorder);
    renderer.drawMesh(data.flatBorder);
}

bool ThoroughfareView::canSetHighlight(const Vertex2f& pixel, const Viewpoint& viewpoint) const
{
    const Camera& camera = viewpoint.camera;
    // y points up, so a ray that climbs is above the horizon and cannot meet an arrow.
    if (camera.getScreenRay(pixel).direction.y > 0)
        return false;

    const Placement placement = place(viewpoint);
    const Vertex3f middle(0, 0, 1 + Model::arrowHeight / 2);
    // Moving the middle to the origin and back makes the area grow evenly around it. Scaling by
    // 1.5 about the model's origin would push it off along the arrow.
    const Matrix world = translation(-middle) * flatScaling(TAP_AREA_GROWTH) * placement.fit * translation(middle) *
                         placement.world(placement.arrow);
    // Starting with the bounds inverted lets the first vertex set both. The result is an upright
    // rectangle, so a tap in its corner counts even beside a slanted arrow.
    Vertex2f low(OUT_OF_REACH, OUT_OF_REACH);
    Vertex2f high = -low;
    for (const TexturedVertex& vertex : Model::getArrowVertices()) {
        const Vertex2f corner = camera.project(world.transformVertex(vertex.position));
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    const Vertex2f tap = camera.fromCentre(pixel);
    return isWithin(tap.x, low.x, high.x) && isWithin(tap.y, low.y, high.y);
}

float ThoroughfareView::calcDistanceFromLineToPoint(const Vertex2f& pixel, const Viewpoint& viewpoint) const
{
    const Camera& camera = viewpoint.camera;
    const Placement placement = place(viewpoint);
    const Matrix world = placement.world(placement.line);
    // The line is taken through two points of its model, its origin and one unit along z, and
    // measured where they appear on screen.
    return getDistanceFromPointToSegment(camera.fromCentre(pixel),
                                         camera.project(world.transformVertex(Vertex3f(0, 0, 0))),
                                         camera.project(world.transformVertex(Vertex3f(0, 0, 1))));
}

// Only the side behind a is out of reach; past b the line counts as going on. With a at (0, 0) and
// b at (0, 10), the point (30, 40) is at distance 300 / 10 = 30. If a and b coincide the result is
// NaN, which fails the comparison in getNearestThoroughfare(), so that line is not picked.
float ThoroughfareView::getDistanceFromPointToSegment(const Vertex2f& point, const Vertex2f& a, const Vertex2f& b)
{
    const Vertex2f along = b - a;
    return Math::dot(along, point - a) < 0 ? OUT_OF_REACH
                                           : std::abs(Math::cross(along, point - a)) / Math::length(along);
}

// An upright screen shrinks the arrow further by its proportions: 1080 by 1920 at 420 dpi has a
// base of 1 and gives 0.5625. A screen 1280 wide and 800 high at 160 dpi gives 0.8.
float ThoroughfareView::getArrowScale(const Camera& camera, float dpi)
{
    constexpr float SMALL_SCREEN_PIXELS = 320;
    constexpr float LARGE_SCREEN_PIXELS = 760;
    constexpr float TABLET_DPI = 300;

    const float height = camera.getHeight();
    const float base = height <= SMALL_SCREEN_PIXELS                       ? 1.25F
                       : height > LARGE_SCREEN_PIXELS && dpi <= TABLET_DPI ? 0.8F
                                                                           : 1;
    return height > camera.getWidth() ? base * camera.getWidth() / height : base;
}

Matrix ThoroughfareView::Placement::world(const Matrix& model) const
{
    // The anchor comes last, so the model turns about its own origin and is then carried into
    // place.
    return model * translation(anchor);
}

ThoroughfareView::Placement ThoroughfareView::place(const Viewpoint& viewpoint) const
{
    const auto [yaw, elevation] = getAnglesFromDirection(viewpoint.relative(direction_));
    const Matrix rotation = rotationOf(-elevation, yaw);
    const Vertex3f& ahead = viewpoint.camera.getTarget();
    // The anchor uses only the level part of the camera's gaze, so the arrows stay in front of the
    // viewer whichever way they look. It is not brought back to full length, so the anchor draws
    // nearer as the gaze tilts, and reaches the eye when looking straight down. The line's shift
    // along z is 0 on a level street.
    return {
        .anchor = Vertex3f(ahead.x, 0, ahead.z) * THOROUGHFARE_DISTANCE,
        .line = translation({0, LINE_ELEVATION_Y, LINE_ELEVATION_Y * std::sin(elevation)}) *
                scaling(style_.width, 1, 1) * rotation,
        .arrow = translation({0, ARROW_ELEVATION_Y, 0}) *
                 scaling(ARROW_WIDTH_IN_LINE_WIDTHS * style_.width, 1, ARROW_LENGTH_SCALE) * rotation,
        .fit = flatScaling(getArrowScale(viewpoint.camera, dpi_)),
    };
}

} // namespace StreetView
