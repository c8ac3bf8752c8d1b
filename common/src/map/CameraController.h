#pragma once

#include "common/src/location/Compass.h"
#include "common/src/location/LocationListener.h"
#include "common/src/map/Camera.h"
#include "common/src/map/PreferredZoom.h"
#include "common/src/math/GeomHelper.h"
#include "common/src/startup/StartupListener.h"
#include "common/src/util/Timer.h"
#include "common/src/view/Clickable.h"

namespace Maps {

class CameraController;

class MapStateListener {
public:
    virtual ~MapStateListener() = default;

    virtual void onZoomChanged(CameraController* controller) = 0;
    virtual void onFollowingChanged(CameraController* controller) = 0;
    virtual void onAzimuthChanged(CameraController* controller) = 0;
};

/// Turns touches, commands, location fixes and the compass into movements of the camera. While the user leaves the map
/// alone and their position is in view, the map follows it. Starts paused. Main thread only.
class CameraController final : public CameraListener,
                               public Clickable,
                               public Updatable,
                               public Location::LocationListener,
                               public Startup::StartupListener,
                               public vboost::enable_shared_from_this<CameraController> {
public:
    using CameraRotationState = Maps::CameraRotationState;

    /// Both outlive the controller.
    CameraController(Camera* camera, const Settings& settings);
    ~CameraController() override;

    /// Joins the listeners of the camera and of the start-up exchange. A shared pointer must own it by now.
    void init();
    void pause();
    void resume();
    void setSize(const Point& size);
    void update(int ms) override;

    [[nodiscard]] Pal::WeakListenerList<MapStateListener>& getMapStateListeners() { return mapStateListeners_; }

    /// It takes every press. A release counts as taken when the touch moved the camera.
    bool onPointerPressed(const Point& point) override;
    bool onPointerMoved(const Point& delta) override;
    bool onPointerReleased(const Point& point) override;
    bool onPointerCancelled(const Point& point) override { return pointerHeld_ && onPointerReleased(point); }
    bool onGestureEvent(const KDEventGestureVRL& gesture) override;
    [[nodiscard]] bool isPointerHeld() const override { return pointerHeld_; }
    bool checkIntersection(const Point& /*point*/) override { return true; }

    /// Zooms steadily until cancelled.
    void zoomIn() { camera_.setZoomDirection(Camera::ZoomDirection::IN); }
    void zoomOut() { camera_.setZoomDirection(Camera::ZoomDirection::OUT); }
    void zoomCancel();

    /// Animates to the next whole zoom, skipping one that is very near.
    void stepZoomIn();
    void stepZoomOut();
    void stepZoomInToFixedMapPoint(const Vertex2i& world);
    void stepZoomOutToFixedMapPoint(const Vertex2i& world);
    void stepZoomInToFixedScreenPoint(const Vertex2i& screen);
    void stepZoomOutToFixedScreenPoint(const Vertex2i& screen);

    /// A zoom that is not finite leaves the zoom as it is.
    void zoomTo(const Vertex2i& world, float zoom, bool animated);

    /// Shows the whole area, north up: a map that turned with the user stops turning.
    void zoomToFitArea(const Util::BoundingCircle& area);

    /// With `screenOffset`, the point ends up that many pixels from where the camera's position is drawn.
    void moveTo(const Vertex2i& world);
    void moveTo(const Vertex2i& world, const Point& screenOffset);
    void ballisticMoveTo(const Vertex2i& world);
    void ballisticMoveTo(const Vertex2i& world, const Point& screenOffset);

    void setNorth();

    /// Turns targeting on when not `north`, and off, perhaps at once, when it is.
    void setNorth(bool north, bool immediate);
    void setCenterBorders(const Vertex2i& min, const Vertex2i& max, bool animated);

    /// Flies to the user's position. With `toggle`, a camera that is there already starts or stops turning with them.
    void findMe(bool toggle);
    void cancelFindingMe();
    void setCameraNotCentered();
    void setRotationState(CameraRotationState state);
    void startFollowing();
    void stopFollowing();

    /// Off, the map never follows the user, as if they were holding it.
    void setAutoScrollToMyLocation(bool enabled);

    /// Keeps the first fix, and the start-up reply's position, from moving the camera.
    void doNotScrollToMyLocationAtStart() { noInitialScroll_ = true; }

    [[nodiscard]] bool isCameraMovingByUserAction() const;

    /// True when the point lies well inside the part of the view that no panel covers.
    bool isMyLocationOnScreen(const Vertex2i& world, Vertex2i& screen) const;

    void setPreferredZoom(float zoom) { preferredZoom_.reset(zoom); }
    void updatePreferredZoom(int ms) { preferredZoom_.update(ms); }
    [[nodiscard]] float getPreferredZoom() const { return preferredZoom_.get(); }

    [[nodiscard]] static bool isAtlasZoom(float zoom) { return zoom < FIRST_STREET_ZOOM; }
    [[nodiscard]] bool isAtlasZoom() const { return isAtlasZoom(camera_.getZoom()); }

    void on2DChanged(const bool& is2D) { camera_.getFlipSwitch().switchTo(Switch::stateOf(is2D), false); }
    void onRotation3dChanged(const bool& /*enabled*/) { setRotationState(rotationState_); }

    void onCameraAzimuthChanged(float degrees) override;
    void onStartKineticScrolling() override { kineticScrolling_ = true; }
    void onStopKineticScrollong() override { kineticScrolling_ = false; }
    void onLocationChanged(Location::LocationManager* manager, const Location::Location& location) override;
    void parseStartup(const TiXmlDocument& reply) override;
    void onStartupReady() override;

private:
    static constexpr float FIRST_STREET_ZOOM = 14;

    /// What the current touch has done so far.
    struct Touch {
        Vertex2i position; ///< Where the finger is, as the camera last moved it.
        bool moved = false;
        bool scrolling = false;
        bool scaling = false;
    };

    struct StartupPosition {
        Vertex2i world;
        float zoom;
    };

    /// Lets an animation that starts now measure its time from now; beginAction() also asks for a frame.
    static void restartUpdateClock();
    static void beginAction();

    void onPinch(const Vertex2i& focus, float scale);
    void onRotation(const Vertex2i& focus, float radians);
    void stepZoomTo(float zoom);
    void jumpTo(const Vertex2i& world, float zoom);
    void updateActionState();

    [[nodiscard]] int getBorderHeight() const;
    [[nodiscard]] Vertex2i getCenteredScreenPoint() const;
    [[nodiscard]] bool isRotating() const { return rotationState_ != CameraRotationState::NONE; }
    void toggleRotation();
    void stopRotating();

    /// Stops turning with the user, and says so.
    void leaveRotation();
    void startCompass();
    void onCompassAzimuthChanged(int degrees);
    void onRotationInactivityTimerFired() { findMe(false); }
    void turnTo(float degrees);
    void yieldToUser();
    void rememberCurrentScreenPoint();
    void updateCourseLocation(const Location::Location& fix);
    void moveFromPrevToCurrentLocation();
    void updateCurrentLocation();
    void updateCameraCentered();
    void updateFollowingState();
    void updateRotationState();

    Camera& camera_;
    const Settings& settings_;
    Pal::WeakListenerList<MapStateListener> mapStateListeners_;
    PreferredZoom preferredZoom_;
    std::optional<float> lastNotifiedZoom_;
    std::optional<StartupPosition> startupPosition_;
    bool paused_ = true;

    Touch touch_;
    bool pointerHeld_ = false;
    bool kineticScrolling_ = false;
    bool movedByAction_ = false; ///< A command's animation is running.

    bool autoScrollToMyLocation_ = true;
    bool noInitialScroll_ = false;
    bool findingMe_ = false;
    bool centered_ = false;
    bool following_ = true;
    bool locationPending_ = true;
    Location::Location currentLocation_; ///< The one that the camera last followed.
    Vertex2f currentLocationOnScreen_;

    CameraRotationState rotationState_ = CameraRotationState::NONE;
    bool northAnimationPending_ = false;
    Location::Location courseLocation_; ///< The one whose course turns the map.
    Sensor::Compass compass_;
    Util::Timer rotationInactivityTimer_;
};

} // namespace Maps
