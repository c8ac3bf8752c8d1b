/*
 * Moves the camera forward in time and applies drags, pinches, flings and flights to its position.
 * update is the heart: it steps the animators and the other movements, rebuilds the matrices, then
 * corrects the position so that a pinned world point stays at its screen point. move and pinch
 * turn screen points into ground points and shift the position by the difference. Whether
 * something is still moving decides if the camera stays active and holds its redraw use.
 */
#include "common/src/map/Camera.h"
#include "common/src/math/Math.h"
#include "common/src/tasking/TaskManager.h"
#include "common/src/view/Redraw.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>

using Maps::CameraListener;

namespace {

constexpr int MS_PER_SECOND = 1000;
constexpr float FLING_DECAY_PER_SECOND = 4;

/// A fling ends below this share of its first speed.
constexpr float FLING_END_SHARE = 0.15F;

/// A pinned point gets this many corrections in an update; what is left waits for the next.
constexpr int PIN_ROUNDS = 3;

/// What map events carry when no finger caused them.
constexpr Camera::Point NO_FINGER{0, 0};

/// Returns whether the animator is still busy.
template <class AnyAnimator>
bool advance(AnyAnimator& animator, int ms)
{
    animator.update(ms);
    return animator.isBusy();
}

// The product is made in 64 bits, and the division drops fractions: 1000 pixels per second over 16
// ms give 16 pixels, 90 over 10 ms give 0.
int pixelsCovered(float pixelsPerSecond, int ms)
{
    return Pal::saturate(std::int64_t{Pal::saturate(pixelsPerSecond)} * ms / MS_PER_SECOND);
}

} // namespace

void Camera::update(int ms)
{
    bool moving = updatePosition(ms);
    // `|=` evaluates its right side regardless of `moving`; with `||` a busy animator would keep
    // the later ones from being stepped.
    moving |= advance(azimuthAnimator_, ms);
    moving |= advance(targetingAnimator_, ms);
    moving |= advance(centerBorderMinAnimator_, ms);
    moving |= advance(centerBorderMaxAnimator_, ms);
    moving |= updateKineticMoving(ms);
    moving |= updateZoomKeys(ms);
    moving |= advance(deltaZoomAnimator_, ms);
    moving |= updateScaling(ms);
    flipSwitch_.update(ms);
    setActive(moving || isFlipping() || pointerHeld_);

    // holdPin projects through the matrices, so they must first take in what moved above.
    constructTransform();
    // A zoom pin takes precedence over a rotation pin. It gets one more correction in the update
    // in which scaling ends and is then dropped, while the rotation pin stays.
    if (zoomPin_) {
        holdPin(*zoomPin_);
        if (!isScaling())
            zoomPin_.reset();
    } else if (rotationPin_) {
        holdPin(*rotationPin_);
    }
}

bool Camera::updatePosition(int ms)
{
    const bool wasBusy = getPositionAnimator().isBusy();
    const bool busy = advance(getPositionAnimator(), ms);
    // Fires on the step that turns the animator from busy to idle, so an idle camera does not
    // report the end again.
    if (wasBusy && !busy)
        notifyScrollEnd(NO_FINGER);
    return busy;
}

bool Camera::updateKineticMoving(int ms)
{
    if (!fling_)
        return false;
    Fling& fling = *fling_;
    // move returns the shifted point, so the fling's point travels along with the ground; if no
    // ground is hit, it stays.
    fling.point = move({pixelsCovered(fling.velocity.x, ms), pixelsCovered(fling.velocity.y, ms)}, fling.point, false);
    // A step of 25 ms leaves 1 - 4 * 25 / 1000 = 0.9 of the speed. From 250 ms on the factor would
    // be zero or negative, and the clamp keeps the fling from turning back.
    fling.velocity =
        fling.velocity * std::max(1 - FLING_DECAY_PER_SECOND * static_cast<float>(ms) / MS_PER_SECOND, 0.0F);
    if (Math::length(fling.velocity) >= FLING_END_SHARE * fling.initialSpeed)
        return true;

    // Copied first, because cancelKineticMoving resets fling_ and `fling` refers into it.
    const Point end = fling.point;
    cancelKineticMoving();
    notifyScrollEnd(end);
    return false;
}

bool Camera::updateZoomKeys(int ms)
{
    if (zoomDirection_ == ZoomDirection::NONE)
        return false;
    // The enum's value serves as a factor: with a value of 1, a step of 250 ms adds 0.25 to the
    // zoom.
    setMainZoom(mainZoom_ + static_cast<float>(static_cast<int>(zoomDirection_) * ms) / MS_PER_SECOND);
    return true;
}

bool Camera::updateScaling(int ms)
{
    const bool wasScaling = isScaling();
    mainZoomAnimator_.update(ms);
    if (isBallisticMoving()) {
        ballisticSwitch_.update(ms);
        setPosition(getBallisticPosition());
    }
    if (wasScaling && !isScaling())
        notifyScaleEnd(NO_FINGER);
    return isScaling();
}

// Speeds up over the first half and slows down over the second, along two mirrored quadratic
// curves that meet in the middle. From 0 to 800 in 1000 ms the position is 100 at 250 ms, 400 at
// 500 ms and 700 at 750 ms.
Camera::Point Camera::getBallisticPosition() const
{
    const int half = ballisticSwitch_.getDuration() / 2;
    const int flown = ballisticSwitch_.getPhase();
    const int left = ballisticSwitch_.getDuration() - flown;
    const Point middle = PointInterpolator::lerp(ballisticStart_, ballisticTarget_, 1, 2);
    return flown < half ? PointInterpolator::lerp(ballisticStart_, middle, flown * flown, half * half)
                        : PointInterpolator::lerp(ballisticTarget_, middle, left * left, half * half);
}

// One move may miss by some pixels because of truncation and perspective, hence the repeated
// rounds. A pin at (100, 100) drawn at (104, 98) is moved by (-4, 2), the matrices are rebuilt,
// and the result is measured again.
void Camera::holdPin(Pin pin)
{
    for (int round = 0; round < PIN_ROUNDS; ++round) {
        Vertex2f exact;
        worldToScreen2(pin.world, exact);
        const Point drawnAt = Math::truncated(exact);
        if (drawnAt == pin.screen)
            return;
        move(pin.screen - drawnAt, pin.screen, false);
        constructTransform();
    }
}

void Camera::setActive(bool active)
{
    // Acts on changes alone, so an update of an already active camera does not run activate again.
    if (active == active_)
        return;
    if (active) {
        activate();
        return;
    }
    active_ = false;
    Tasking::TaskManager::getInstance()->disableLowPriorityMode();
    redrawUse_.reset();
}

void Camera::activate()
{
    active_ = true;
    // Rotating around a pinned point goes without low priority mode;
    // startRotatingAroundFixedMapPoint switches it off for the same reason.
    if (!rotationPin_)
        Tasking::TaskManager::getInstance()->enableLowProirityMode();
    if (!redrawUse_)
        redrawUse_ = vboost::make_shared<Redraw::RedrawUse>();
}

void Camera::onPointerPressed()
{
    // Keeps update from making the camera inactive while a finger rests without moving anything.
    pointerHeld_ = true;
    activate();
}

// Shifts the camera so that the ground under `point` comes to lie under `point + delta`. Returns
// the new point if the shift was made at once, and the old one if it is animated or a point meets
// no ground.
Camera::Point Camera::move(const Point& delta, const Point& point, bool animated)
{
    const Vertex2f from = screenToDevice(Math::toFloat(point));
    const Vertex2f to = screenToDevice(Math::toFloat(point + delta));
    // If an end of the drag is above the top clip line, both ends are lowered equally, which keeps
    // their distance: with the line at 0.8, 0.7 and 0.9 become 0.6 and 0.8.
    const float overshoot = std::max(std::max(from.y, to.y) - getTopPlaneClipY(), 0.0F);
    Vertex2f groundFrom;
    Vertex2f groundTo;
    if (!getPlaneOffsetIntersectionUnclamped(groundFrom, from.x, from.y - overshoot) ||
        !getPlaneOffsetIntersectionUnclamped(groundTo, to.x, to.y - overshoot))
        return point;

    const Point position = adjustInViewSpace(groundFrom - groundTo);
    if (!animated) {
        setPosition(position);
        return point + delta;
    }
    getPositionAnimator().stop();
    getPositionAnimator().animateToImpl(position);
    return point;
}

Camera::Point Camera::pinch(float zoomDelta, const Point& point)
{
    // Several steps of a pinch can arrive between two updates, so the matrices are rebuilt on both sides of each.
    const auto groundUnderPointIn2D = [&]() -> std::optional<Vertex2f> {
        constructTransform();
        const Vertex2f device = screenToDevice(Math::toFloat(point));
        Vertex2f ground;
        if (!isMode2D() || !getPlaneOffsetIntersectionUnclamped(ground, device.x, device.y))
            return std::nullopt;
        return ground;
    };
    // In 2D the ground under the fingers is looked up before and after the zoom, and the position
    // makes up the difference. In 3D both lookups are empty and just the zoom changes.
    const std::optional<Vertex2f> before = groundUnderPointIn2D();
    setMainZoom(mainZoom_ + zoomDelta);
    if (const std::optional<Vertex2f> after = groundUnderPointIn2D(); before && after)
        setPosition(adjustInViewSpace(*before - *after));
    return point;
}

// A zero velocity starts no fling, yet the listeners are still told of a start.
void Camera::startKineticMoving(const Point& velocity, const Point& point)
{
    fling_.reset();
    if (const Vertex2f exact = Math::toFloat(velocity); velocity != Point())
        fling_ = Fling{.velocity = exact, .initialSpeed = Math::length(exact), .point = point};
    listeners_.notify(&CameraListener::onStartKineticScrolling);
}

void Camera::cancelKineticMoving()
{
    fling_.reset();
    listeners_.notify(&CameraListener::onStopKineticScrollong);
}

void Camera::startBallisticMoving(const Point& target)
{
    ballisticTarget_ = target;
    // A flight under way gets the new target but keeps its start and its clock, so it does not
    // begin afresh.
    if (isBallisticMoving())
        return;
    ballisticStart_ = getPosition();
    ballisticSwitch_.reset();
    ballisticSwitch_.toggle();
}

bool Camera::setZoomingToFixedScreenPoint(const Point& screen)
{
    Point world;
    if (!screenToWorld(screen, world))
        return false;
    zoomPin_ = Pin{.world = world, .screen = screen};
    return true;
}

bool Camera::setZoomingToFixedMapPoint(const Point& world)
{
    Point screen;
    if (!worldToScreen(world, screen))
        return false;
    zoomPin_ = Pin{.world = world, .screen = screen};
    return true;
}

// The screen point is read anew on each call, so a repeated call pins the world point to where it
// is drawn now. If it is out of view, an earlier pin stays in place.
bool Camera::startRotatingAroundFixedMapPoint(const Point& world)
{
    Point screen;
    if (!worldToScreen(world, screen))
        return false;
    Tasking::TaskManager::getInstance()->disableLowPriorityMode();
    rotationPin_ = Pin{.world = world, .screen = screen};
    return true;
}

void Camera::turnTargeting(bool on, bool immediate)
{
    if (on == targeting_)
        return;
    targeting_ = on;
    if (on || !immediate) {
        targetingAnimator_.animateToImpl(on ? 1 : 0);
        return;
    }
    // Takes the shift now on display into the position before the factor drops to 0, so the view
    // does not jump. `immediate` matters only when switching off.
    setPosition(adjustInViewSpace(transform_.targetingShift));
    targetingAnimator_.stop();
    targetingFactor_ = 0;
}

void Camera::setCenterBorders(const Point& min, const Point& max, bool animated)
{
    if (animated) {
        centerBorderMinAnimator_.animateToImpl(min);
        centerBorderMaxAnimator_.animateToImpl(max);
        return;
    }
    centerBorderMin_ = min;
    centerBorderMax_ = max;
    constructTransform();
}

bool Camera::areCenterBordersMoving() const
{
    return centerBorderMinAnimator_.isBusy() || centerBorderMaxAnimator_.isBusy();
}
