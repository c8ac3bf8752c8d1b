/*
 * Drives one camera from touches, gestures, zoom and move commands and the start-up reply, and
 * tells map state listeners what changed. Input handlers either move the camera directly or start
 * one of its animators; update() then advances the camera each frame and brings the controller's
 * own state into line. The flags for a held pointer, a fling, a running command and a search for
 * the user's position together decide whether the user is in charge of the map, and update()
 * yields to them while any is set. init() must follow construction, once a shared pointer owns the
 * controller.
 */
#include "common/src/map/CameraController.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/location/LocationManager.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/startup/StartupController.h"
#include "common/src/view/BaseApp.h"
#include "common/src/view/BaseView.h"

#include <tinyxml.h>

#include <cmath>
#include <utility>

namespace Maps {

namespace {

/// A whole zoom this near is skipped by a step.
constexpr double STEP_ZOOM_SNAP = 0.2;
constexpr int STEP_ZOOM_DURATION_MS = 200;
// Below this difference zoomTo() counts the zoom as unchanged and reports no scaling.
constexpr float SAME_ZOOM_TOLERANCE = 0.001F;
// An upper bound: positionShowing() stops sooner once the offset is exact to the pixel.
constexpr int OFFSET_CORRECTIONS = 3;

template <class AnyPoint>
Vertex2i toVertex(const AnyPoint& point)
{
    return {point.x, point.y};
}

Vertex2i screenPointOf(const Camera& camera, const Vertex2i& world)
{
    // The returned flag is ignored because the result is written even for a point outside the
    // view, and targets of a move often lie there.
    Vertex2f screen;
    camera.worldToScreen2(world, screen);
    return Math::truncated(screen);
}

/// Drags a scratch camera so that `world` is drawn `delta` pixels further on.
void shiftPoint(Camera& scratch, const Vertex2i& world, const Vertex2i& delta)
{
    scratch.move(delta, screenPointOf(scratch, world) + delta, false);
    // Conversions use the matrices of the last constructTransform(), so without this the next
    // screenPointOf() would measure the view as it was before the drag.
    scratch.constructTransform();
}

/// The position from which `world` is drawn `screenOffset` away. One drag is not exact in a tilted view.
Vertex2i positionShowing(const Camera& camera, const Vertex2i& world, const Vertex2i& screenOffset, int corrections)
{
    // All the trial dragging happens on a copy, which has no listeners, so the real camera neither
    // moves nor notifies anyone.
    Camera scratch(camera);
    scratch.setPosition(world);
    scratch.constructTransform();
    shiftPoint(scratch, world, screenOffset);
    for (int i = 0; i < corrections; ++i) {
        // Measures the offset actually reached and drags by what is left. If (0, 100) was wanted
        // and (0, 92) came out, the next drag is (0, 8). With zero corrections the first drag
        // stands as it is.
        const Vertex2i reached = screenPointOf(scratch, world) - screenPointOf(scratch, scratch.getPosition());
        if (reached == screenOffset)
            break;
        shiftPoint(scratch, world, screenOffset - reached);
    }
    return scratch.getPosition();
}

} // namespace

CameraController::CameraController(Camera* camera, const Settings& settings)
    : camera_(*camera)
    , settings_(settings)
    , rotationInactivityTimer_([this] { onRotationInactivityTimerFired(); })
{
    Location::LocationManager::getInstance()->addLocationListener(this);
}

CameraController::~CameraController()
{
    // There may be no manager left by now, and then there is nothing to leave.
    if (auto* locations = Location::LocationManager::existingInstance())
        locations->removeLocationListener(this);
}

void CameraController::init()
{
    // This can't be done in the constructor: weak_from_this() is empty until a shared pointer owns
    // the object.
    camera_.getListeners().addOnce(weak_from_this());
    Startup::StartupController::getInstance()->addListener(weak_from_this());
}

void CameraController::beginAction()
{
    BaseView::reportViewActivity();
    restartUpdateClock();
}

void CameraController::restartUpdateClock()
{
    if (BaseView* view = BaseApp::get() ? BaseApp::get()->getCurrentView() : nullptr)
        view->performUpdate();
}

void CameraController::setSize(const Point& size)
{
    camera_.setSize(size.x, size.y);
    // A new size changes where the position is drawn, so a centred camera has to find the user
    // again. Passing false keeps this from toggling rotation.
    if (!paused_ && centered_) {
        setCameraNotCentered();
        findMe(false);
    }
}

void CameraController::update(int ms)
{
    // Sampled once, before the camera moves: a fling may end inside camera_.update() and clear its
    // flag, yet this frame's movement was still the user's and must be remembered as such below.
    const bool movedByUser = isCameraMovingByUserAction();
    if (movedByUser)
        yieldToUser();
    camera_.update(ms);
    if (movedByUser)
        rememberCurrentScreenPoint();

    updateActionState();
    // The optional starts empty and so differs from any zoom, which makes the first update notify
    // even if the zoom never changed.
    if (lastNotifiedZoom_ != camera_.getZoom()) {
        lastNotifiedZoom_ = camera_.getZoom();
        mapStateListeners_.notify(&MapStateListener::onZoomChanged, this);
    }
    updatePreferredZoom(ms);
    updateCurrentLocation();
    updateCameraCentered();
    updateFollowingState();
    updateRotationState();
}

void CameraController::updateActionState()
{
    // The mode change is announced only when the turn to north has finished. If rotation was
    // switched on again meanwhile, the pending notice is dropped.
    if (northAnimationPending_ && !camera_.getAzimuthAnimator().isBusy()) {
        northAnimationPending_ = false;
        if (!isRotating())
            camera_.notifyCameraRotateModeChanged(rotationState_);
    }
    // One flag serves overlapping commands, so a zoom that ends first must not release it while
    // the position or the centre borders still move.
    if (!camera_.getPositionAnimator().isBusy() && !camera_.getMainZoomAnimator().isBusy() &&
        !camera_.areCenterBordersMoving())
        movedByAction_ = false;
}

bool CameraController::isCameraMovingByUserAction() const
{
    return pointerHeld_ || kineticScrolling_ || findingMe_ || movedByAction_ || !autoScrollToMyLocation_;
}

bool CameraController::onPointerPressed(const Point& point)
{
    BaseView::reportViewActivity();
    camera_.cancelKineticMoving();
    cancelFindingMe();
    zoomCancel();
    // A fresh Touch also clears what the previous touch had done, so its scroll or scale can't be
    // ended twice.
    touch_ = {.position = toVertex(point)};
    movedByAction_ = false;
    pointerHeld_ = true;
    // From the first touch on, neither the first fix nor the start-up position may pull the map
    // away from the user.
    noInitialScroll_ = true;
    rotationInactivityTimer_.cancel();
    camera_.onPointerPressed();
    return true;
}

bool CameraController::onPointerMoved(const Point& delta)
{
    // Only the first movement of a touch opens a scroll. After a pinch or a rotation, moved is
    // already set, so a later drag reports neither a beginning nor an end.
    if (!touch_.moved) {
        camera_.notifyScrollBegin(touch_.position);
        touch_.scrolling = true;
    }
    touch_.position = camera_.move(toVertex(delta), touch_.position, false);
    touch_.moved = true;
    setCameraNotCentered();
    return true;
}

bool CameraController::onPointerReleased(const Point& point)
{
    pointerHeld_ = false;
    // The exchange clears the flag as it is read, so each reported beginning gets at most one end
    // from here.
    if (std::exchange(touch_.scrolling, false))
        camera_.notifyScrollEnd(toVertex(point));
    if (std::exchange(touch_.scaling, false))
        camera_.notifyScaleEnd(toVertex(point));
    camera_.onPointerReleased();
    return touch_.moved;
}

bool CameraController::onGestureEvent(const KDEventGestureVRL& gesture)
{
    switch (gesture.kind) {
    case KD_GESTURE_PINCH_VRL:
        onPinch(toVertex(gesture.pinch.focus), gesture.pinch.scale);
        break;
    case KD_GESTURE_FLING_VRL:
        camera_.startKineticMoving(toVertex(gesture.fling), touch_.position);
        touch_.scrolling = false; // The fling ends the scroll when it dies down.
        break;
    case KD_GESTURE_DOUBLE_TAP_VRL:
        stepZoomInToFixedScreenPoint(toVertex(gesture.tap));
        setCameraNotCentered();
        break;
    case KD_GESTURE_TWO_FINGER_TAP_VRL:
        stepZoomOutToFixedScreenPoint(toVertex(gesture.tap));
        setCameraNotCentered();
        break;
    case KD_GESTURE_ROTATION_VRL:
        onRotation(toVertex(gesture.rotation.focus), gesture.rotation.angle);
        break;
    case KD_GESTURE_LONG_TAP_VRL:
        camera_.notifyLongPress(toVertex(gesture.tap));
        // A long tap is no movement in itself, so it leaves moved alone and skips the common
        // ending below.
        return touch_.moved;
    default:
        return touch_.moved;
    }
    touch_.moved = true;
    return true;
}

void CameraController::onPinch(const Vertex2i& focus, float scale)
{
    // Zoom levels are powers of two: a scale of 2 adds one level, 0.5 takes one away and 1 changes
    // nothing.
    touch_.position = camera_.pinch(std::log2(scale), focus);
    if (!std::exchange(touch_.scaling, true))
        camera_.notifyScaleBegin(focus);
}

void CameraController::onRotation(const Vertex2i& focus, float radians)
{
    // The pin and targeting would both shift the map while the fingers turn it, so they end first,
    // targeting at once.
    camera_.stopRotatingAroundFixedMapPoint();
    camera_.turnTargeting(false, true);
    touch_.position = camera_.rotate(-radians * Math::DEGREES_PER_RADIAN, focus);
}

void CameraController::zoomCancel()
{
    // Every press comes through here, so without this check a plain touch would overwrite the
    // preferred zoom.
    if (camera_.getZoomDirection() == Camera::ZoomDirection::NONE)
        return;
    camera_.setZoomDirection(Camera::ZoomDirection::NONE);
    preferredZoom_.choose(camera_.getMainZoom());
}

void CameraController::stepZoomIn()
{
    const float next = std::ceil(camera_.getMainZoom());
    // From 12.3 the gap to 13 is 0.7, so the step goes to 13. From 12.9 it is only 0.1, so it goes
    // to 14. A whole 12 has no gap and goes to 13.
    stepZoomTo(next - camera_.getMainZoom() > STEP_ZOOM_SNAP ? next : next + 1);
}

void CameraController::stepZoomOut()
{
    const float next = std::floor(camera_.getMainZoom());
    // The mirror image: 12.7 goes to 12, while 12.1 and 12 both go to 11.
    stepZoomTo(camera_.getMainZoom() - next > STEP_ZOOM_SNAP ? next : next - 1);
}

void CameraController::stepZoomTo(float zoom)
{
    BaseView::reportViewActivity();
    camera_.notifyScaleBegin({0, 0});
    camera_.getMainZoomAnimator().animateToImpl(zoom, STEP_ZOOM_DURATION_MS);
    // Asks the animator instead of assuming a movement, and the |= keeps the flag of a command
    // already under way.
    movedByAction_ |= camera_.getMainZoomAnimator().isBusy();
    preferredZoom_.choose(zoom);
    noInitialScroll_ = true;
    rotationInactivityTimer_.cancel();
    cancelFindingMe();
}

void CameraController::stepZoomInToFixedMapPoint(const Vertex2i& world)
{
    // The pin lasts until the main zoom's animation is over, so it is set just before that starts.
    // If the point has no place on the screen, the step still zooms, only without a pin.
    camera_.setZoomingToFixedMapPoint(world);
    stepZoomIn();
}

void CameraController::stepZoomOutToFixedMapPoint(const Vertex2i& world)
{
    camera_.setZoomingToFixedMapPoint(world);
    stepZoomOut();
}

void CameraController::stepZoomInToFixedScreenPoint(const Vertex2i& screen)
{
    camera_.setZoomingToFixedScreenPoint(screen);
    stepZoomIn();
}

void CameraController::stepZoomOutToFixedScreenPoint(const Vertex2i& screen)
{
    camera_.setZoomingToFixedScreenPoint(screen);
    stepZoomOut();
}

void CameraController::zoomTo(const Vertex2i& world, float zoom, bool animated)
{
    beginAction();
    cancelFindingMe();
    if (!std::isfinite(zoom))
        zoom = camera_.getMainZoom();
    // Both comparisons must come before the animators or jumpTo() change the values they read.
    const bool moves = world != camera_.getPosition();
    const bool zooms = std::abs(camera_.getMainZoom() - zoom) > SAME_ZOOM_TOLERANCE;
    if (animated) {
        movedByAction_ |= moves || zooms;
        camera_.getPositionAnimator().animateToImpl(world);
        camera_.getMainZoomAnimator().animateToImpl(zoom);
        return;
    }

    jumpTo(world, zoom);
    // A jump has no duration, so beginning and end are reported together, after the camera has
    // arrived.
    if (moves) {
        camera_.notifyScrollBegin({0, 0});
        camera_.notifyScrollEnd({0, 0});
    }
    if (zooms) {
        camera_.notifyScaleBegin({0, 0});
        camera_.notifyScaleEnd({0, 0});
    }
}

void CameraController::jumpTo(const Vertex2i& world, float zoom)
{
    // Counts as the user's own movement, so that following does not pull the map back.
    const bool wasKineticScrolling = std::exchange(kineticScrolling_, true);
    camera_.setPosition(world);
    camera_.setMainZoom(zoom);
    camera_.constructTransform();
    // A step of no time brings the notifications and the following state up to date at once, while
    // the borrowed flag is still set.
    update(0);
    kineticScrolling_ = wasKineticScrolling;
}

void CameraController::zoomToFitArea(const Util::BoundingCircle& area)
{
    // A map that turned with the user would turn the area out of the view, and fly back to the user after a while.
    leaveRotation();
    // The diameter is doubled in 64 bits, since twice a large radius could overflow an int.
    zoomTo({area.x, area.y}, camera_.calcZoomToFitSegment(2 * std::int64_t{area.radius}), true);
}

void CameraController::moveTo(const Vertex2i& world)
{
    beginAction();
    movedByAction_ |= world != camera_.getPosition();
    cancelFindingMe();
    camera_.getPositionAnimator().animateToImpl(world);
}

void CameraController::moveTo(const Vertex2i& world, const Point& screenOffset)
{
    moveTo(positionShowing(camera_, world, toVertex(screenOffset), 0));
}

void CameraController::ballisticMoveTo(const Vertex2i& world)
{
    beginAction();
    camera_.startBallisticMoving(world);
    // Unlike moveTo(), this leaves a search for the user's position running and raises the flag
    // even when the camera is already at the target.
    movedByAction_ = true;
}

void CameraController::ballisticMoveTo(const Vertex2i& world, const Point& screenOffset)
{
    ballisticMoveTo(positionShowing(camera_, world, toVertex(screenOffset), OFFSET_CORRECTIONS));
}

void CameraController::setNorth()
{
    BaseView::reportViewActivity();
    turnTo(0);
}

void CameraController::setNorth(bool north, bool immediate)
{
    BaseView::reportViewActivity();
    // When not north, the azimuth stays as it is and only targeting is turned on.
    if (north)
        turnTo(0);
    camera_.turnTargeting(!north, immediate);
}

void CameraController::turnTo(float degrees)
{
    camera_.getAzimuthAnimator().animateToImpl(normalizeDegrees(degrees));
}

void CameraController::setCenterBorders(const Vertex2i& min, const Vertex2i& max, bool animated)
{
    // Compared before the call below replaces the borders. Borders set without animation leave
    // nothing running, so they don't raise the flag.
    movedByAction_ |= animated && (min != camera_.getCenterBorderMin() || max != camera_.getCenterBorderMax());
    camera_.setCenterBorders(min, max, animated);
}

void CameraController::onCameraAzimuthChanged(float /*degrees*/)
{
    mapStateListeners_.notify(&MapStateListener::onAzimuthChanged, this);
}

void CameraController::parseStartup(const TiXmlDocument& reply)
{
    using namespace Util::XmlUtils;
    const TiXmlElement* open = child(reply.RootElement(), "openpos");
    if (!open)
        return;
    // A reply without the element keeps an earlier position, but one that reports no success
    // clears it.
    startupPosition_.reset();
    if (getBoolAttr(open, "success")) {
        startupPosition_ = StartupPosition{
            .world = CoordConversion::toXY({getFloatAttr(open, "lat", 0), getFloatAttr(open, "lon", 0)}),
            .zoom = static_cast<float>(getIntAttr(open, "zoomid", 0)),
        };
    }
}

void CameraController::onStartupReady()
{
    // The reply can arrive after the user has touched or zoomed the map, and a restored state also
    // takes precedence over it.
    if (startupPosition_ && !noInitialScroll_ && !camera_.wasStateRestored())
        zoomTo(startupPosition_->world, startupPosition_->zoom, false);
}

} // namespace Maps
