/*
 * Keeps the camera on the user's position and turns the map by compass or by course. A new
 * location sets a pending mark in moveFromPrevToCurrentLocation, and updateCurrentLocation later
 * spends that mark on one shift of the view. findMe starts a flight to the user, and
 * updateCameraCentered ends it and sets centered_, which then decides how later shifts are
 * measured. updateRotationState pins the user's point and picks the source of the turn. The steps
 * share following_, findingMe_, centered_ and rotationState_.
 */
#include "common/src/location/LocationManager.h"
#include "common/src/map/CameraController.h"
#include "common/src/math/CoordConversion.h"
#include "common/src/settings/Settings.h"
#include "common/src/view/BaseView.h"

#include <cstdlib>
#include <utility>

namespace Maps {

namespace {

// This is 5 km/h: 5000 m / 3600 s.
constexpr float WALKING_METRES_PER_SECOND = 1.388889F;

/// Below walking speed, a course is only believed over this distance.
constexpr float SLOW_COURSE_METRES = 25;
// The margin is exclusive on both sides: in a view 100 pixels wide, x from 20 to 80 passes.
constexpr int ON_SCREEN_MARGIN_PIXELS = 19;
// Compared with the sum of the x and y misses, so a miss of (2, 1) still counts as centred and (2,
// 2) does not.
constexpr int CENTERED_TOLERANCE_PIXELS = 3;

/// How long a turning map may be left looking elsewhere before it returns to the user.
constexpr auto ROTATION_INACTIVITY = std::chrono::seconds(3);

Location::Location lastLocation()
{
    return Location::LocationManager::getInstance()->getLastLocation();
}

Vertex2i worldPointOf(const Location::Location& location)
{
    return {location.worldX, location.worldY};
}

// A negative course stands for no course, so speed alone is not enough.
bool isUnderWay(const Location::Location& location)
{
    return location.worldCourse >= 0 && location.speed >= WALKING_METRES_PER_SECOND;
}

} // namespace

// Clears following_ directly, so listeners hear nothing, unlike in stopFollowing. rotationState_
// is kept, which lets resume take up the same mode.
void CameraController::pause()
{
    paused_ = true;
    following_ = false;
    compass_.cancel();
    rotationInactivityTimer_.cancel();
}

void CameraController::resume()
{
    if (!paused_)
        return;
    paused_ = kineticScrolling_ = pointerHeld_ = findingMe_ = movedByAction_ = false;
    following_ = locationPending_ = true;
    // Forgetting both places keeps a shift or a slow course from being measured from where the
    // user was before the pause.
    currentLocation_ = courseLocation_ = {};
    if (rotationState_ == CameraRotationState::BY_COMPASS)
        startCompass();
    if (lastLocation().isUsable() && (!noInitialScroll_ || isRotating()))
        findMe(false);
}

void CameraController::setAutoScrollToMyLocation(bool enabled)
{
    autoScrollToMyLocation_ = enabled;
    // Disabling latches: enabling again does not clear noInitialScroll_.
    noInitialScroll_ |= !enabled;
}

int CameraController::getBorderHeight() const
{
    return (camera_.getCenterBorderMax() - camera_.getCenterBorderMin()).y;
}

// When turning by course, the user stands low on the screen to leave more map ahead: with a border
// height of 600, y is 500 instead of 300.
Vertex2i CameraController::getCenteredScreenPoint() const
{
    // 64 bits wide so that the multiplication by 5 cannot overflow.
    const std::int64_t height = getBorderHeight();
    const bool lookingAhead = rotationState_ == CameraRotationState::BY_COURSE;
    return {camera_.getWidth() / 2, static_cast<int>(lookingAhead ? height * 5 / 6 : height / 2)};
}

// worldToScreen has to come first because it fills the point that the margin checks read. On a
// failed projection `screen` keeps its old value, so callers must look at the result before using
// it.
bool CameraController::isMyLocationOnScreen(const Vertex2i& world, Vertex2i& screen) const
{
    const auto isWellInside = [](int coordinate, int size) {
        return coordinate > ON_SCREEN_MARGIN_PIXELS && coordinate + ON_SCREEN_MARGIN_PIXELS < size;
    };
    return camera_.worldToScreen(world, screen) && isWellInside(screen.x, camera_.getWidth()) &&
           isWellInside(screen.y, getBorderHeight());
}

// With `toggle` set, a call while already centred also switches rotation. Calls that merely aim
// again at a newer location pass false.
void CameraController::findMe(bool toggle)
{
    BaseView::reportViewActivity();
    noInitialScroll_ = true;
    rotationInactivityTimer_.cancel();
    // Toggled before the flight is aimed, because the new rotation state decides where on the
    // screen the user should end up.
    if (toggle && centered_)
        toggleRotation();

    const Location::Location location = lastLocation();
    if (!location.isUsable())
        return;
    // A third of the height is the gap between the middle and the 5/6 point of
    // getCenteredScreenPoint: for a height of 600, 500 - 300 = 200.
    if (rotationState_ == CameraRotationState::BY_COURSE)
        ballisticMoveTo(worldPointOf(location), {0, getBorderHeight() / 3});
    else
        ballisticMoveTo(worldPointOf(location));
    findingMe_ = true;
}

void CameraController::cancelFindingMe()
{
    findingMe_ = false;
    camera_.cancelBallisticMoving();
}

void CameraController::setCameraNotCentered()
{
    // The exchange lets the listeners hear of a real change and not of repeated calls.
    if (std::exchange(centered_, false))
        camera_.notifyCameraCenterStateChanged(false);
}

// Watches a flight started by findMe. Until the user's point is within tolerance, centered_ is
// false, so leaving a centred view is reported once and arriving is reported once.
void CameraController::updateCameraCentered()
{
    if (!findingMe_)
        return;
    const Location::Location location = lastLocation();
    Vertex2i screen;
    const bool onScreen = location.isUsable() && isMyLocationOnScreen(worldPointOf(location), screen);
    const Vertex2i miss = screen - getCenteredScreenPoint();
    const bool arrived = onScreen && std::abs(miss.x) + std::abs(miss.y) <= CENTERED_TOLERANCE_PIXELS;
    if (arrived) {
        findingMe_ = false;
        // Stopped on arrival so that these two animators do not carry the view on past the point.
        camera_.getPositionAnimator().stop();
        camera_.getMainZoomAnimator().stop();
    }
    if (std::exchange(centered_, arrived) != arrived)
        camera_.notifyCameraCenterStateChanged(arrived);
}

// The course is brought up to date first. A flight in progress, or a first scroll still to be
// made, is aimed again at the new location.
void CameraController::onLocationChanged(Location::LocationManager* /*manager*/, const Location::Location& location)
{
    updateCourseLocation(location);
    if (following_)
        moveFromPrevToCurrentLocation();
    if (!noInitialScroll_ || findingMe_)
        findMe(false);
}

// Decides which fix the course is taken from. A fix without accuracy or fine precision drops the
// course, and one at walking speed replaces it. A slower one is compared with the last accepted
// place, which stays put until the distance exceeds 25 m, so small steps add up: 10 m and 20 m
// away change nothing, 26 m does.
void CameraController::updateCourseLocation(const Location::Location& fix)
{
    if (fix.accuracy < 0 || fix.precision != Location::LocationPrecision::FINE) {
        courseLocation_ = {};
    } else if (isUnderWay(fix)) {
        courseLocation_ = fix;
    } else if (fix.worldCourse >= 0 && courseLocation_.isUsable()) {
        const Vertex2i from = worldPointOf(courseLocation_);
        const Vertex2i to = worldPointOf(fix);
        if (CoordConversion::getDistance(from, to) > SLOW_COURSE_METRES) {
            courseLocation_ = fix;
            // The fix's own course is overwritten by the direction actually travelled since the
            // last accepted place.
            courseLocation_.course = courseLocation_.worldCourse = Util::GeomHelper::getSegmentDirection(from, to);
        }
    }
}

// Drops the pending shift and takes the newest location as reference, so the view does not jump
// later by what the user walked meanwhile. rotationState_ stays, and updateRotationState can start
// the compass again.
void CameraController::yieldToUser()
{
    locationPending_ = false;
    currentLocation_ = lastLocation();
    rotationInactivityTimer_.cancel();
    compass_.cancel();
    camera_.stopRotatingAroundFixedMapPoint();
    if (isRotating())
        camera_.getAzimuthAnimator().stop();
}

void CameraController::rememberCurrentScreenPoint()
{
    // The result can be ignored because worldToScreen2 writes the point even when it is outside
    // the view.
    camera_.worldToScreen2(worldPointOf(currentLocation_), currentLocationOnScreen_);
}

// Marks a shift without making it, so several locations between two updates cost one camera move.
void CameraController::moveFromPrevToCurrentLocation()
{
    if (isCameraMovingByUserAction())
        return;
    locationPending_ = true;
    BaseView::reportViewActivity();
}

void CameraController::updateCurrentLocation()
{
    if (!std::exchange(locationPending_, false))
        return;
    const Location::Location location = lastLocation();
    if (location.isUsable() && currentLocation_.isUsable()) {
        camera_.notifyScrollBegin({0, 0});
        Vertex2f screen;
        camera_.worldToScreen2(worldPointOf(location), screen);
        // When centred, the new location is brought to the centre point: centre (200, 300) and
        // location drawn at (210, 290) give a shift of (-10, 10). Otherwise it is brought to where
        // the previous location was drawn, which keeps the user's chosen framing.
        if (centered_)
            camera_.move(getCenteredScreenPoint() - Math::truncated(screen), getCenteredScreenPoint(), false);
        else
            camera_.move(Math::truncated(currentLocationOnScreen_ - screen), {0, 0}, false);
        camera_.constructTransform();
        if (findingMe_)
            findMe(false);
        else
            camera_.notifyScrollEnd({0, 0});
    }
    // Stored even if unusable; the next usable location then becomes the new reference without a
    // shift.
    currentLocation_ = location;
}

void CameraController::updateFollowingState()
{
    if (!noInitialScroll_)
        return;
    const Location::Location location = lastLocation();
    Vertex2i screen;
    if (!isCameraMovingByUserAction() && location.isUsable() && isMyLocationOnScreen(worldPointOf(location), screen))
        startFollowing();
    else
        stopFollowing();
}

void CameraController::startFollowing()
{
    if (std::exchange(following_, true))
        return;
    // Must be set before rememberCurrentScreenPoint, which projects this very location.
    currentLocation_ = lastLocation();
    rememberCurrentScreenPoint();
    moveFromPrevToCurrentLocation();
    mapStateListeners_.notify(&MapStateListener::onFollowingChanged, this);
}

void CameraController::stopFollowing()
{
    if (!std::exchange(following_, false))
        return;
    currentLocation_ = {};
    mapStateListeners_.notify(&MapStateListener::onFollowingChanged, this);
}

void CameraController::setRotationState(CameraRotationState state)
{
    rotationState_ = state;
    // The map is tilted only while it rotates and the setting allows it.
    const bool wants2D = !isRotating() || !settings_.rotation3D.get();
    if (wants2D != camera_.isRealMode2D())
        on2DChanged(wants2D);
}

// Switches rotation off if it is on. Otherwise a user at walking speed with a known course gets
// the course, and anyone else the compass.
void CameraController::toggleRotation()
{
    if (isRotating()) {
        stopRotating();
    } else if (isUnderWay(lastLocation())) {
        setRotationState(CameraRotationState::BY_COURSE);
        compass_.cancel();
    } else {
        startCompass();
        setRotationState(CameraRotationState::BY_COMPASS);
    }
    camera_.notifyCameraRotateModeChanged(rotationState_);
}

// Leaves the mode notification to its callers. The compass is cancelled before the turn to north
// so that a later reading does not turn the map away again.
void CameraController::stopRotating()
{
    setRotationState(CameraRotationState::NONE);
    compass_.cancel();
    turnTo(0);
    northAnimationPending_ = true;
}

void CameraController::leaveRotation()
{
    if (!isRotating())
        return;
    stopRotating();
    camera_.notifyCameraRotateModeChanged(rotationState_);
}

void CameraController::startCompass()
{
    compass_.start([this](int degrees) { onCompassAzimuthChanged(degrees); });
}

void CameraController::onCompassAzimuthChanged(int degrees)
{
    restartUpdateClock();
    turnTo(static_cast<float>(degrees));
}

void CameraController::updateRotationState()
{
    if (findingMe_)
        return;
    if (!isRotating() || isCameraMovingByUserAction()) {
        camera_.stopRotatingAroundFixedMapPoint();
        return;
    }
    // The isStarted check matters: restarting the timer on each call would keep pushing its end
    // away.
    if (!centered_ && !rotationInactivityTimer_.isStarted())
        rotationInactivityTimer_.start(Util::Timer::ONESHOT, ROTATION_INACTIVITY);

    const Location::Location location = lastLocation();
    if (!location.isUsable())
        return;
    // With the user out of view there is no point on the screen to turn around, so the pin, the
    // timer and the compass are all given up.
    if (Vertex2i screen; !isMyLocationOnScreen(worldPointOf(location), screen)) {
        rotationInactivityTimer_.cancel();
        compass_.cancel();
        camera_.stopRotatingAroundFixedMapPoint();
        return;
    }

    camera_.startRotatingAroundFixedMapPoint(worldPointOf(location));
    if (rotationState_ == CameraRotationState::BY_COURSE) {
        // Without a usable course the map keeps its present turn.
        if (courseLocation_.isUsable())
            turnTo(courseLocation_.worldCourse);
    } else if (isUnderWay(location)) {
        compass_.cancel();
        rotationState_ = CameraRotationState::BY_COURSE;
        camera_.notifyCameraRotateModeChanged(rotationState_);
        // By course the user's place on the screen is lower than by compass, so the camera has to
        // fly there.
        findMe(false);
    } else if (!compass_.isStarted()) {
        startCompass();
    }
}

} // namespace Maps
