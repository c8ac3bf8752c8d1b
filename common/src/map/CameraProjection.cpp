/*
 * Converts between world, device and screen coordinates and measures how large ground areas
 * appear. Going out, a world point is taken relative to the camera position, multiplied by the
 * view projection and divided by w. Coming back, getScreenRay casts a ray through a device point
 * and groundHit finds where it meets height zero, again as an offset from the camera position.
 * Both ways read the matrices in transform_, so constructTransform must have run since the last
 * change of the camera.
 */
#include "common/src/map/Camera.h"
#include "common/src/math/Math.h"
#include "common/src/math/VectorUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Device y grows upwards, so the bottom edge comes first. The Corner value is used as index, so
// this order has to match that enum.
constexpr std::array<Vertex2f, 4> DEVICE_CORNERS = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

Vertex2f toDevice(const Vertex4f& clip)
{
    return {clip.x / clip.w, clip.y / clip.w};
}

// Follows the ray to z = 0: from (0, 0, 100) along (1, 0, -2) the factor is -50 and the hit is at
// x = 50. The direction's z must not be 0.
Vertex2f groundHit(const Vertex3f& origin, const Vertex3f& direction)
{
    return origin.xy() - direction.xy() * (origin.z / direction.z);
}

} // namespace

// Maps the screen to -1..1 and flips y: at a width of 400, x = 100 becomes -0.5, and the top row y
// = 0 becomes 1.
Vertex2f Camera::screenToDevice(const Vertex2f& screen) const
{
    return {2 * screen.x / static_cast<float>(width_) - 1, 1 - 2 * screen.y / static_cast<float>(height_)};
}

Vertex2f Camera::deviceToScreen(const Vertex2f& device) const
{
    return {(1 + device.x) * static_cast<float>(width_) / 2, (1 - device.y) * static_cast<float>(height_) / 2};
}

Vertex4f Camera::toClipSpace(const Point& world, int height) const
{
    // Subtracted as integers before the conversion, since large world coordinates would lose
    // digits as floats.
    const Vertex3f relative(Math::toFloat(world - getPosition()), static_cast<float>(height));
    return transform_.viewProjection.transformVertex(Vertex4f(relative, 1));
}

// Leaves `screen` untouched if the point is outside the view.
bool Camera::worldToScreen(const Point& world, Point& screen) const
{
    Vertex2f exact;
    if (!worldToScreen2(world, exact))
        return false;
    screen = Math::truncated(exact);
    return true;
}

// Writes `screen` in either case; the result merely tells whether the point is in view. The side
// edges still count as inside, the top and bottom edges do not.
bool Camera::worldToScreen2(const Point& world, Vertex2f& screen) const
{
    const Vertex2f device = toDevice(toClipSpace(world));
    screen = deviceToScreen(device);
    return std::abs(device.x) <= 1 && std::abs(device.y) < 1;
}

// Unlike worldToScreen, accepts points beyond the screen edges. In perspective a point with
// negative clip z is refused.
bool Camera::toWindowSpace(const Vertex<3, int>& world, Point& screen) const
{
    const Vertex4f clip = toClipSpace(world.xy(), world.z);
    if (transform_.perspective && clip.z < 0)
        return false;
    screen = Math::truncated(deviceToScreen(toDevice(clip)));
    return true;
}

bool Camera::toWindowSpace(const Point& world, Point& screen) const
{
    return toWindowSpace(Vertex<3, int>(world, 0), screen);
}

bool Camera::screenToWorld(const Point& screen, Point& world) const
{
    const Vertex2f device = screenToDevice(Math::toFloat(screen));
    return getPlaneIntersection(world, device.x, device.y);
}

bool Camera::screenToWorld(const Point& screen, Point& world, float mainZoom) const
{
    // Works on a copy, so trying another zoom leaves this camera's own zoom and matrices alone.
    Camera zoomed(*this);
    zoomed.setMainZoom(mainZoom);
    zoomed.constructTransform();
    return zoomed.screenToWorld(screen, world);
}

// Heights above the top clip line are lowered to it, so a touch up there is treated as one on that
// line.
void Camera::getScreenRay(Vertex3f& origin, Vertex3f& direction, float x, float y) const
{
    const Vertex4f point =
        transform_.inverseProjection.transformVertex(Vertex4f(x, std::min(y, getTopPlaneClipY()), 0, 1));
    const Vertex3f inEyeSpace = point.xyz() / point.w;
    if (transform_.perspective) {
        // Turned as a vector: the difference of two world points this close would lose most of its digits.
        origin = transform_.inverseView.transformVertex(Vertex3f());
        direction = transform_.inverseView.transformVertex(Vertex4f(inEyeSpace, 0)).xyz();
    } else {
        // Without perspective the origin already lies on the ground and the ray points straight
        // down, so groundHit returns the origin itself.
        origin = {transform_.inverseView.transformVertex(inEyeSpace).xy(), 0};
        direction = {0, 0, -1};
    }
}

bool Camera::getPlaneOffsetIntersectionUnclamped(Vertex2f& offset, float x, float y) const
{
    Vertex3f origin;
    Vertex3f direction;
    getScreenRay(origin, direction, x, y);
    // A ray that is level or rises never meets the ground in front of the camera.
    if (!hasSize() || direction.z >= 0)
        return false;
    offset = groundHit(origin, direction);
    return true;
}

bool Camera::getPlaneIntersection(Point& world, float x, float y) const
{
    Vertex2f offset;
    if (!getPlaneOffsetIntersectionUnclamped(offset, x, y))
        return false;
    world = adjustInViewSpace(offset);
    return true;
}

Camera::Point Camera::getPlaneViewIntersection(Corner corner, float scale) const
{
    // A scale of 1 gives the screen's corner, 0.5 a point halfway to its centre.
    const Vertex2f device = DEVICE_CORNERS[static_cast<size_t>(corner)] * scale;
    Vertex3f origin;
    Vertex3f direction;
    getScreenRay(origin, direction, device.x, device.y);
    return adjustInViewSpace(groundHit(origin, direction));
}

std::array<Camera::Point, 4> Camera::getGroundCorners(float scale) const
{
    return {getPlaneViewIntersection(Corner::BOTTOM_LEFT, scale), getPlaneViewIntersection(Corner::BOTTOM_RIGHT, scale),
            getPlaneViewIntersection(Corner::TOP_RIGHT, scale), getPlaneViewIntersection(Corner::TOP_LEFT, scale)};
}

// On a turned or tilted map the ground corners form no upright rectangle, so each bound is taken
// over all four.
void Camera::getBoundingRect(Point& min, Point& max) const
{
    const auto [a, b, c, d] = getGroundCorners(1);
    min = {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
    max = {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

Camera::Point Camera::adjustInViewSpace(const Point& offset) const
{
    // Added in 64 bits so that a sum beyond the int range reaches clampToWorld without wrapping.
    return {clampToWorld(std::int64_t{getPosition().x} + offset.x),
            clampToWorld(std::int64_t{getPosition().y} + offset.y)};
}

Camera::Point Camera::adjustInViewSpace(const Vertex2f& offset) const
{
    return adjustInViewSpace(Math::truncated(offset));
}

// Distance from the eye to the ground seen at the middle of the top clip line, or 0 if far
// clipping is off or no ground is met there.
float Camera::getTopPlaneDistance() const
{
    Vertex2f offset;
    if (!isFarClippingEnabled() || !getPlaneOffsetIntersectionUnclamped(offset, 0, getTopPlaneClipY()))
        return 0;
    return Math::length(transform_.view.transformVertex(Vertex3f(offset, 0)));
}

// Gives the quad's share of the device square, which is 2 by 2, from the two triangles on either
// side of its diagonal. The share then fades out with the height of corner `d`: with the clip line
// at 1, `low` 0.8 and `high` 0.9, a corner at 0.85 halves it.
float Camera::getSquareScaleRatio(const Point& a, const Point& b, const Point& c, const Point& d, float low,
                                  float high) const
{
    constexpr float DEVICE_AREA = 4;
    const auto project = [this](const Point& corner) { return toDevice(toClipSpace(corner)); };
    const Vertex2f first = project(a);
    const Vertex2f opposite = project(c);
    const Vertex2f last = project(d);
    const float share = (VectorUtils::getTriangleSquare(first, project(b), opposite) +
                         VectorUtils::getTriangleSquare(first, opposite, last)) /
                        DEVICE_AREA;

    const float fadeStart = getTopPlaneClipY() * low;
    const float fadeEnd = getTopPlaneClipY() * high;
    if (last.y > fadeEnd)
        return 0;
    return last.y > fadeStart ? share * (fadeEnd - last.y) / (fadeEnd - fadeStart) : share;
}

float Camera::getSquareScaleRatio(int x, int y, int zoom) const
{
    constexpr float FADE_START = 0.8F;
    constexpr float FADE_END = 0.9F;
    return getSquareScaleRatio(getPosition(x, y, zoom), getPosition(x + 1, y, zoom), getPosition(x + 1, y + 1, zoom),
                               getPosition(x, y + 1, zoom), FADE_START, FADE_END);
}

// Compares the area a small square takes on the screen with what it would take in 2D: 1 means
// equal, 0.5 half the area.
float Camera::getPerspectiveFactor(const Point& point, float low, float high) const
{
    if (isMode2D())
        return 1;
    constexpr int R = 10;
    const float share = getSquareScaleRatio(point + Point(-R, -R), point + Point(R, -R), point + Point(R, R),
                                            point + Point(-R, R), low, high);
    // The square's sides are 2R and the view's are twice its half sizes, so the factors of 4
    // cancel out.
    const float shareIn2D = R * R / (getHalfWidth2D() * getHalfHeight2D());
    return share / shareIn2D;
}
