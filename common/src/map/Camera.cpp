/*
 * Turns a position, zoom, azimuth and centre area into view and projection matrices. The zoom and
 * azimuth setters store a checked value and tell the listeners, but do not touch `transform_`.
 * `constructTransform` rebuilds it in a fixed order, in which later steps read what earlier ones
 * stored. A size has to be set first, since the altitude and the aspect ratio depend on it.
 */
#include "common/src/map/Camera.h"

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"
#include "common/src/map/DefaultMapPositionProvider.h"
#include "common/src/math/Math.h"
#include "common/src/settings/Settings.h"

#include <algorithm>
#include <cmath>

using Maps::CameraListener;

namespace {

constexpr float TILE_SIZE_PIXELS = 128;
constexpr float FIELD_OF_VIEW_DEGREES = 60;
constexpr float NEAR_PLANE_UNITS = 70;
constexpr float FAR_PLANE_MARGIN = 1.1F;

/// The camera looks straight down up to this zoom, and reaches its full tilt one zoom above it.
constexpr float LAST_FLAT_ZOOM = 9;
constexpr float STRAIGHT_DOWN_DEGREES = 90;
constexpr float FULL_TILT_DEGREES = 60;

/// Heights grow from nothing to full size over the half zoom below this one.
constexpr float FULL_HEIGHT_ZOOM = 16;

/// How far targeting lowers the position, as a share of half the centre area's height.
constexpr float TARGETING_DROP = 0.6F;
// The share of the screen's shorter side that a fitted segment fills.
constexpr float FIT_SHARE = 0.6F;

float tanHalfFieldOfView()
{
    return std::tan(FIELD_OF_VIEW_DEGREES / 2 * Math::RADIANS_PER_DEGREE);
}

// NaN passes through `std::clamp` unchanged, so the setters test for finite values first, while
// `readState` relies on NaN being unequal to itself.
float clampZoom(float zoom)
{
    return std::clamp(zoom, 0.0F, static_cast<float>(Camera::MAX_ZOOM));
}

// Adds in 64 bits so that two large values cannot overflow.
int middleOf(int a, int b)
{
    return static_cast<int>((std::int64_t{a} + b) / 2);
}

} // namespace

// Listeners, the border animators and the restored flag are left out, so changing a copy does not
// call the original's listeners.
Camera::Camera(const Camera& other)
    : UserStateOwner()
    , Positionable(other)
    , settings_(other.settings_)
    , width_(other.width_)
    , height_(other.height_)
    , altitudeZoomMag_(other.altitudeZoomMag_)
    , zoom_(other.zoom_)
    , mainZoom_(other.mainZoom_)
    , deltaZoom_(other.deltaZoom_)
    , azimuth_(other.azimuth_)
    , centerBorderMin_(other.centerBorderMin_)
    , centerBorderMax_(other.centerBorderMax_)
    , targetingFactor_(other.targetingFactor_)
    , flipSwitch_(other.flipSwitch_)
    , transform_(other.transform_)
{}

void Camera::setSize(int width, int height)
{
    width_ = width;
    height_ = height;
    // The animators are stopped before the borders are reset to the full screen, so that no
    // animation towards the old size carries on.
    centerBorderMinAnimator_.stop();
    centerBorderMaxAnimator_.stop();
    centerBorderMin_ = {0, 0};
    centerBorderMax_ = {width, height};
    updateAltitudeZoomMag();
}

float Camera::getTileSizePixels() const
{
    // `altitudeZoomMag_` is computed from this size, so a change of the setting reaches the
    // altitude only when `updateAltitudeZoomMag` runs again.
    return settings_.hd.get() ? 2 * TILE_SIZE_PIXELS : TILE_SIZE_PIXELS;
}

// Finds the altitude at which a tile of the highest zoom covers exactly its size in pixels. With a
// height of 1280 and tiles of 128 pixels, 10 tiles fit from top to bottom. Half of that, 5 tiles,
// divided by tan 30° (0.577) gives an altitude of about 8.66 tiles.
void Camera::updateAltitudeZoomMag()
{
    constexpr float SMALLEST_TILE_UNITS = 1 << getWorldShift(MAX_ZOOM);
    altitudeZoomMag_ =
        SMALLEST_TILE_UNITS * static_cast<float>(height_) / (2 * tanHalfFieldOfView() * getTileSizePixels());
}

// Each zoom level below the highest doubles the altitude: two levels below, it is four times
// `altitudeZoomMag_`.
float Camera::getZoomAltitude(float zoom) const
{
    return altitudeZoomMag_ * std::exp2(MAX_ZOOM - zoom);
}

float Camera::getHalfHeight2D() const
{
    return getZoomAltitude() * tanHalfFieldOfView();
}

// Needs a height other than zero.
float Camera::getHalfWidth2D() const
{
    return getHalfHeight2D() * static_cast<float>(width_) / static_cast<float>(height_);
}

// Sets the effective zoom alone. The main and delta zoom keep their values, and the next
// `setMainZoom` or `setDeltaZoom` computes the zoom from them again.
void Camera::setZoom(float zoom)
{
    if (!std::isfinite(zoom))
        return;
    zoom_ = clampZoom(zoom);
    listeners_.notify(&CameraListener::onCameraZoomChanged, zoom_);
}

void Camera::setMainZoom(float zoom)
{
    setZoomSeparate(zoom, deltaZoom_, true);
}

void Camera::setDeltaZoom(float delta)
{
    setZoomSeparate(mainZoom_, delta, true);
}

// The delta is stored unclamped and only the sum is limited: main 3 with delta -5 gives zoom 0,
// and raising main to 6 then gives 1. If either value is not finite, nothing changes.
void Camera::setZoomSeparate(float main, float delta, bool notify)
{
    if (!std::isfinite(main) || !std::isfinite(delta))
        return;
    mainZoom_ = clampZoom(main);
    deltaZoom_ = delta;
    zoom_ = clampZoom(mainZoom_ + delta);
    if (notify)
        listeners_.notify(&CameraListener::onCameraZoomChanged, zoom_);
}

int Camera::getRoundedZoom() const
{
    return static_cast<int>(std::round(zoom_));
}

// A zoom of 14.25 gives 14, 15 and 0.25. A whole zoom gives the same level twice, so `upper` does
// not go past the highest level. The cast rounds down because the zoom is not negative.
void Camera::getTwoZ(int& lower, int& upper, float& fraction) const
{
    lower = static_cast<int>(zoom_);
    fraction = zoom_ - static_cast<float>(lower);
    upper = fraction != 0 ? lower + 1 : lower;
}

// Divides the length by the number of tiles it may cover, which gives the world units per tile,
// and finds the zoom with tiles of that size. A shorter side of 1280 with 128-pixel tiles allows
// 1280 * 0.6 / 128 = 6 tiles.
float Camera::calcZoomToFitSegment(std::int64_t length) const
{
    const float tilesAcross = static_cast<float>(std::min(width_, height_)) * FIT_SHARE / getTileSizePixels();
    // The logarithm needs a positive length and tile count. An empty segment fits at the highest
    // zoom, and a screen without a size gets 0.
    if (length <= 0 || tilesAcross <= 0)
        return length <= 0 ? MAX_ZOOM : 0;
    return clampZoom(getWorldShift(0) - std::log2(static_cast<float>(length) / tilesAcross));
}

void Camera::setAzimuth(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    azimuth_ = normalizeDegrees(degrees);
    listeners_.notify(&CameraListener::onCameraAzimuthChanged, azimuth_);
}

// The point has no influence on the rotation and is handed back unchanged.
Camera::Point Camera::rotate(float degrees, const Point& point)
{
    setAzimuth(azimuth_ + degrees);
    return point;
}

float Camera::getFlippingPhase() const
{
    return static_cast<float>(flipSwitch_.getPhase()) / static_cast<float>(flipSwitch_.getDuration());
}

// A 3D camera also counts as flat up to zoom 9, where its tilt is still straight down.
bool Camera::isMode2D() const
{
    return isRealMode2D() || zoom_ <= LAST_FLAT_ZOOM;
}

float Camera::getTopPlaneClipY() const
{
    constexpr float LAST_CLIPPED_TILT_DEGREES = 50;
    if (isMode2D() || transform_.tilt > LAST_CLIPPED_TILT_DEGREES)
        return 1;
    return std::clamp(0.65F + 0.35F * (transform_.tilt - 30) / 25, 0.0F, 1.0F);
}

void Camera::constructTransform()
{
    if (!hasSize())
        return;
    // Set before the other steps, since the view, projection and flattening all branch on it.
    transform_.perspective = !isMode2D();
    transform_.screen.setOrtho(0, static_cast<float>(width_), static_cast<float>(height_), 0, -1, 1);
    // The orientation comes first, because the view centre needs the tilt and the flat orientation
    // that it stores.
    const Quat orientation = updateOrientation();
    constructView(orientation, updateViewCenter());
    constructProjection();
    flattenProjection();
    transform_.viewProjection = transform_.view * transform_.projection;
}

Quat Camera::updateOrientation()
{
    // Zoom 9 gives 90 degrees, 9.5 gives 75, and 10 or more gives 60.
    transform_.tilt =
        std::lerp(STRAIGHT_DOWN_DEGREES, FULL_TILT_DEGREES, std::clamp(zoom_ - LAST_FLAT_ZOOM, 0.0F, 1.0F));
    const Quat flat = Quat::fromAxisAngle({0, 0, 1}, azimuth_ * Math::RADIANS_PER_DEGREE);
    transform_.orientation2D = flat;
    if (isRealMode2D())
        return flat;

    // The tilt axis is turned by the azimuth too, so that the camera leans along its own heading
    // whatever the rotation.
    const Vertex3f axis = flat.toMatrix().transformVertex(Vertex3f(-1, 0, 0));
    const Quat tilted =
        flat * Quat::fromAxisAngle(axis, (STRAIGHT_DOWN_DEGREES - transform_.tilt) * Math::RADIANS_PER_DEGREE);
    // During a flip the phase blends the two: 0 is fully tilted and 1 is flat.
    return isFlipping() ? tilted.slerp(flat, getFlippingPhase()) : tilted;
}

/// Returns the offset from the position to the view centre.
Camera::Point Camera::updateViewCenter()
{
    const int middleY = middleOf(centerBorderMin_.y, centerBorderMax_.y);
    // Pixels from the middle of the screen down to the middle of the centre area. With a height of
    // 1000 and an area from 200 to 1000, the middle is 600 and this is 100. Full targeting adds
    // 400 * 0.6 = 240.
    const int restingDy = middleY - height_ / 2;
    const auto halfHeight = static_cast<float>(centerBorderMax_.y - middleY);
    const Point offset =
        centerWorldOffset(restingDy + static_cast<int>(halfHeight * TARGETING_DROP * targetingFactor_));
    // Holds only the part that targeting adds, without the resting offset.
    transform_.targetingShift = offset - centerWorldOffset(restingDy);
    transform_.viewCenter = getPosition() + offset;
    return offset;
}

// Converts a vertical distance in pixels into a world offset along the camera's heading. In
// perspective it solves the triangle between the eye, the view centre and the position by the law
// of sines: the angle at the eye comes from the pixels, the one at the view centre is the tilt,
// and the third is what remains of 180 degrees. At a tilt of 90 this equals the flat formula.
Camera::Point Camera::centerWorldOffset(int dy) const
{
    const float deviceDy = static_cast<float>(dy) / (static_cast<float>(height_) / 2);
    float distance = deviceDy * getHalfHeight2D();
    if (!isMode2D()) {
        const float atEye = std::atan(tanHalfFieldOfView() * deviceDy);
        const float atPosition = Math::PI - atEye - transform_.tilt * Math::RADIANS_PER_DEGREE;
        distance = std::sin(atEye) * getZoomAltitude() / std::sin(atPosition);
    }
    return Math::truncated(transform_.orientation2D.toMatrix().transformVertex(Vertex3f(0, -distance, 0)).xy());
}

// Backs the eye away from the view centre, then moves it by the centre offset. `localView` is
// taken in between and so is relative to the view centre, while `view` and `inverseView` are
// relative to the position.
void Camera::constructView(const Quat& orientation, const Point& centerOffset)
{
    Matrix eye = orientation.toMatrix();
    if (transform_.perspective)
        eye.translate(eye.transformVertex(Vertex3f(0, 0, getZoomAltitude())));
    else
        eye.translate(Vertex3f(0, 0, getZoomAltitude(LAST_FLAT_ZOOM)));
    transform_.localView = eye.getInverse();

    eye.translate(Math::toFloat(centerOffset));
    transform_.inverseView = eye;
    transform_.view = eye.getInverse();
}

void Camera::constructProjection()
{
    Matrix& projection = transform_.projection;
    // Perspective is used only above zoom 9, so the altitude at zoom 9 is an upper limit for the
    // eye's distance to the view centre.
    const float farPlane = getZoomAltitude(LAST_FLAT_ZOOM) * FAR_PLANE_MARGIN;
    if (transform_.perspective) {
        const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
        projection.setPersp(FIELD_OF_VIEW_DEGREES, NEAR_PLANE_UNITS, farPlane, aspect);
    } else {
        const float x = getHalfWidth2D();
        const float y = getHalfHeight2D();
        projection.setOrtho(-x, x, -y, y, NEAR_PLANE_UNITS, farPlane);
    }
    // Flips y, so that at azimuth 0 world y grows down the screen.
    projection.scale({1, -1, 1});

    const int halfWidth = width_ / 2;
    const int shiftPixels = middleOf(centerBorderMin_.x, centerBorderMax_.x) - halfWidth;
    // Moves the picture sideways to the middle of the centre area, in units of half the screen:
    // 100 pixels on a width of 1000 is 0.2. The vertical shift is not applied here, because the
    // view centre already includes it.
    projection.translate(Vertex2f(static_cast<float>(shiftPixels) / static_cast<float>(halfWidth), 0));
    transform_.inverseProjection = projection.getInverse();
}

void Camera::flattenProjection()
{
    if (!transform_.perspective) {
        transform_.planarFactor = 1;
        transform_.flattenedProjection = transform_.projection;
        return;
    }
    // 1 up to zoom 15.5, 0.5 at 15.75 and 0 from 16 on.
    transform_.planarFactor = std::clamp(2 * (FULL_HEIGHT_ZOOM - zoom_), 0.0F, 1.0F);
    const float tiltFactor = (transform_.tilt - 30) / 60;
    // Goes from view space back to the frame around the position, shrinks the heights there and
    // projects again. At a planar factor of 1 the heights become zero, so the result then has no
    // inverse.
    Matrix flatten = transform_.inverseView;
    flatten.scale({1, 1, (1 - transform_.planarFactor) * (1 - tiltFactor)});
    transform_.flattenedProjection = flatten * transform_.view * transform_.projection;
}

void Camera::notifyMapEvent(CameraListener::MapEvent event, const Point& point)
{
    listeners_.notify(&CameraListener::onMapEvent, event, point.x, point.y);
}

void Camera::notifyScrollBegin(const Point& point)
{
    notifyMapEvent(CameraListener::MapEvent::SCROLL_BEGIN, point);
}

void Camera::notifyScrollEnd(const Point& point)
{
    notifyMapEvent(CameraListener::MapEvent::SCROLL_END, point);
}

// Sends the zoom event and then the scale event for the same gesture. `notifyScaleEnd` keeps that
// order, so the two pairs overlap rather than nest.
void Camera::notifyScaleBegin(const Point& point)
{
    notifyMapEvent(CameraListener::MapEvent::ZOOM_BEGIN, point);
    notifyMapEvent(CameraListener::MapEvent::SCALE_BEGIN, point);
}

void Camera::notifyScaleEnd(const Point& point)
{
    notifyMapEvent(CameraListener::MapEvent::ZOOM_END, point);
    notifyMapEvent(CameraListener::MapEvent::SCALE_END, point);
}

void Camera::notifyLongPress(const Point& point)
{
    notifyMapEvent(CameraListener::MapEvent::LONG_PRESS, point);
}

void Camera::notifyCameraCenterStateChanged(bool centered)
{
    listeners_.notify(&CameraListener::onCameraCenterStateChanged, centered);
}

void Camera::notifyCameraRotateModeChanged(Maps::CameraRotationState mode)
{
    listeners_.notify(&CameraListener::onCameraRotateModeChanged, mode);
}

// Goes back to the default position and zoom without telling zoom listeners. The azimuth is kept,
// and the transform is rebuilt last, from the new values.
void Camera::resetState()
{
    const auto [position, zoom] = DefaultMapPositionProvider::getDefaultMapPositionAndZoom();
    setPosition(position);
    setZoomSeparate(zoom, 0, false);
    targetingFactor_ = 0;
    constructTransform();
}

// Reads the values in the order in which `writeState` wrote them. All three are read before the
// check, and a negative position or a zoom that is NaN or out of range returns false with the
// camera unchanged.
bool Camera::readState(IO::InputStream& stream)
{
    const Point position{stream.readInt(), stream.readInt()};
    const float zoom = stream.readFloat();
    if (position.x < 0 || position.y < 0 || clampZoom(zoom) != zoom)
        return false;

    setPosition(position);
    mainZoom_ = zoom_ = zoom;
    constructTransform();
    stateRestored_ = true;
    return true;
}

void Camera::writeState(IO::OutputStream& stream) const
{
    stream.writeInt(getPosition().x);
    stream.writeInt(getPosition().y);
    // Saves the main zoom without the delta.
    stream.writeFloat(mainZoom_);
}
