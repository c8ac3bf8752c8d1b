#pragma once

#include "common/src/map/CameraListener.h"
#include "common/src/math/Matrix.h"
#include "common/src/math/Quat.h"
#include "common/src/settings/UserState.h"
#include "common/src/view/Positionable.h"
#include "pal/core/ListenerList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Settings;

/// Where the map is seen from: position, zoom, azimuth and tilt, their movement over time, and the conversions between
/// world and screen. Screen points are pixels from the top left; device coordinates run from -1 to 1, +1 at the top.
///
/// The matrices, and so every conversion, are as current as the last constructTransform(), which update() ends with.
/// Setters ignore values that are not finite. Main thread only.
class Camera : public UserStateOwner, public Positionable {
public:
    using Point = Vertex<2, int>;
    using Triangle = std::array<Point, 3>;

    enum class Corner { BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT, TOP_LEFT };

    struct VisTile {
        int x = 0;
        int y = 0;
        bool visible = false; ///< False for a tile that lies only in the margin round the view.

        bool operator==(const VisTile&) const = default;
    };

    /// Whether surface tiles are drawn one zoom lower. No screen counts as that large.
    static constexpr bool isLScreen = false;

    /// `settings` outlive the camera; it reads whether tiles are HD.
    explicit Camera(const Settings& settings) : settings_(settings) {}

    /// Scratch for conversions: it sees what `other` sees, but stands still and has no listeners.
    Camera(const Camera& other);

    /// A notification calls each listener that was on the list when it began and is still alive at its turn.
    [[nodiscard]] Pal::SnapshotWeakListenerList<Maps::CameraListener>& getListeners() { return listeners_; }

    /// Also resets the centre borders to the whole view, and picks up a change of the HD setting.
    void setSize(int width, int height);
    [[nodiscard]] int getWidth() const { return width_; }
    [[nodiscard]] int getHeight() const { return height_; }

    /// The side of a tile on the screen at its own zoom: twice as long with HD.
    [[nodiscard]] float getTileSizePixels() const;

    /// The part of the view in whose middle the camera's position is drawn.
    void setCenterBorders(const Point& min, const Point& max, bool animated);
    [[nodiscard]] const Point& getCenterBorderMin() const { return centerBorderMin_; }
    [[nodiscard]] const Point& getCenterBorderMax() const { return centerBorderMax_; }
    [[nodiscard]] bool areCenterBordersMoving() const;

    /// The zoom is the main zoom plus a temporary delta, kept within 0 to MAX_ZOOM.
    [[nodiscard]] float getZoom() const { return zoom_; }
    [[nodiscard]] float getMainZoom() const { return mainZoom_; }
    [[nodiscard]] float getDeltaZoom() const { return deltaZoom_; }
    void setZoom(float zoom);
    void setMainZoom(float zoom);
    void setDeltaZoom(float delta);
    void setZoomSeparate(float main, float delta, bool notify);

    /// Folds the delta into the main zoom.
    void normalizeZoom(bool notify) { setZoomSeparate(zoom_, 0, notify); }

    /// The nearest whole zoom: the one whose tiles are shown.
    [[nodiscard]] int getRoundedZoom() const;

    /// The whole zooms on either side of the zoom, and how far it lies above the lower.
    void getTwoZ(int& lower, int& upper, float& fraction) const;

    /// The zoom at which `length` world units fill 60 % of the view's shorter side.
    [[nodiscard]] float calcZoomToFitSegment(std::int64_t length) const;

    /// Fits the eye's distances to the view's height and the size of a tile.
    void updateAltitudeZoomMag();

    /// The eye's distance from the point it looks at, in world units.
    [[nodiscard]] float getZoomAltitude(float zoom) const;
    [[nodiscard]] float getZoomAltitude() const { return getZoomAltitude(zoom_); }

    /// Half of what the view spans in 2D, in world units.
    [[nodiscard]] float getHalfWidth2D() const;
    [[nodiscard]] float getHalfHeight2D() const;

    /// Degrees in [0, 360); 0 is north up.
    [[nodiscard]] float getAzimuth() const { return azimuth_; }
    void setAzimuth(float degrees);
    Point rotate(float degrees, const Point& point);

    /// On is 2D, looking straight down; off is 3D, tilted.
    [[nodiscard]] Switch& getFlipSwitch() { return flipSwitch_; }
    [[nodiscard]] bool isFlipping() const { return flipSwitch_.isMoving(); }
    [[nodiscard]] float getFlippingPhase() const;
    [[nodiscard]] bool isRealMode2D() const { return flipSwitch_.getState() == Switch::State::ON; }

    /// Also true at the low zooms, which are never tilted.
    [[nodiscard]] bool isMode2D() const;

    /// Whether heights are flattened to nothing.
    [[nodiscard]] bool isPlanarMode() const { return isMode2D() || transform_.planarFactor == 1; }

    /// The device y above which the view shows no ground.
    [[nodiscard]] float getTopPlaneClipY() const;
    [[nodiscard]] bool isFarClippingEnabled() const { return getTopPlaneClipY() < 1; }
    [[nodiscard]] float getTopPlaneDistance() const;

    /// Rebuilds the matrices. While the view has no size they stay as they were.
    void constructTransform();

    /// From pixels to device coordinates.
    [[nodiscard]] const Matrix& getScreenMatrix() const { return transform_.screen; }

    /// From a world point relative to the camera's position to eye space.
    [[nodiscard]] const Matrix& getViewMatrix() const { return transform_.view; }

    /// The same without the offset that the centre borders and targeting add.
    [[nodiscard]] const Matrix& getLocalViewMatrix() const { return transform_.localView; }
    [[nodiscard]] const Matrix& getProjectionMatrix() const { return transform_.projection; }

    /// The projection that the map is drawn with: heights shrink with the zoom and the tilt.
    [[nodiscard]] const Matrix& getFlattenedProjectionMatrix() const { return transform_.flattenedProjection; }

    /// The world point under the middle of the view.
    [[nodiscard]] const Point& getViewCenter() const { return transform_.viewCenter; }

    /// From the position to the view centre, when the position is drawn `dy` pixels below the middle of the view.
    [[nodiscard]] Point centerWorldOffset(int dy) const;

    /// False for a point outside the view; worldToScreen2() writes its result even then.
    bool worldToScreen(const Point& world, Point& screen) const;
    bool worldToScreen2(const Point& world, Vertex<2, float>& screen) const;

    /// Projects a point that has a height. False only for one behind the eye.
    bool toWindowSpace(const Vertex<3, int>& world, Point& screen) const;
    bool toWindowSpace(const Point& world, Point& screen) const;

    /// False when the ray through the point misses the ground.
    bool screenToWorld(const Point& screen, Point& world) const;
    bool screenToWorld(const Point& screen, Point& world, float mainZoom) const;

    /// The ray through device point (x, y), relative to the camera's position.
    void getScreenRay(Vertex<3, float>& origin, Vertex<3, float>& direction, float x, float y) const;
    bool getPlaneIntersection(Point& world, float x, float y) const;
    bool getPlaneOffsetIntersectionUnclamped(Vertex<2, float>& offset, float x, float y) const;

    /// The ground under a corner of the view, scaled by `scale` about its middle.
    [[nodiscard]] Point getPlaneViewIntersection(Corner corner, float scale) const;

    /// The world box round the four corners of the view.
    void getBoundingRect(Point& min, Point& max) const;

    /// The camera's position plus `offset`, kept inside the world.
    [[nodiscard]] Point adjustInViewSpace(const Point& offset) const;
    [[nodiscard]] Point adjustInViewSpace(const Vertex<2, float>& offset) const;

    /// The share of the view that a world quadrilateral covers, fading to 0 as `d` rises from device y `low` to `high`.
    [[nodiscard]] float getSquareScaleRatio(const Point& a, const Point& b, const Point& c, const Point& d, float low,
                                            float high) const;
    [[nodiscard]] float getSquareScaleRatio(int x, int y, int zoom) const;

    /// How much larger than in 2D a small square at `point` is drawn.
    [[nodiscard]] float getPerspectiveFactor(const Point& point, float low, float high) const;

    /// Replaces `out` with the tiles of `zoom` under the view and under a margin to its left, right and bottom,
    /// in the order of the little-endian bytes of (x, y). Nothing limits their number.
    void calcVisibility(std::vector<VisTile>& out, int zoom) const;

    /// Appends every tile of side 2^`shift` that a triangle inside the world touches.
    static void fillVisibilityTriangle(std::vector<VisTile>& tiles, const Triangle& triangle, int shift, bool visible);

    /// Advances everything that moves. While anything does, frames keep coming and the worker runs at low priority.
    void update(int ms);

    /// Gives up the frames and the worker's low priority, for a camera that gets no update until its view resumes, or
    /// none again. A motion still under way takes them up at the next update.
    void stopHolding() { setActive(false); }

    void onPointerPressed();
    void onPointerReleased() { pointerHeld_ = false; }

    /// Moves the ground under screen point `point` to `point + delta`, and returns where that ground now is.
    Point move(const Point& delta, const Point& point, bool animated);

    /// Adds to the main zoom. In 2D the ground under `point` stays there.
    Point pinch(float zoomDelta, const Point& point);

    /// `velocity` is in pixels a second.
    void startKineticMoving(const Point& velocity, const Point& point);
    void cancelKineticMoving();

    /// Flies to `target` in half a second. A running flight bends toward the new target.
    void startBallisticMoving(const Point& target);
    [[nodiscard]] bool isBallisticMoving() const { return ballisticSwitch_.isMoving(); }
    void cancelBallisticMoving() { ballisticSwitch_.reset(); }

    /// Zooms steadily, one level a second, until told NONE.
    enum class ZoomDirection { OUT = -1, NONE = 0, IN = 1 };
    void setZoomDirection(ZoomDirection direction) { zoomDirection_ = direction; }
    [[nodiscard]] ZoomDirection getZoomDirection() const { return zoomDirection_; }

    /// Pins a point to its place on the screen until the main zoom's animation is over. False when it has none.
    bool setZoomingToFixedScreenPoint(const Point& screen);
    bool setZoomingToFixedMapPoint(const Point& world);

    /// The same for turning, until stopped. The worker keeps its priority meanwhile.
    bool startRotatingAroundFixedMapPoint(const Point& world);
    void stopRotatingAroundFixedMapPoint() { rotationPin_.reset(); }

    /// Targeting draws the position lower in the view. Only turning it off can be immediate; the map then stays still.
    void turnTargeting(bool on, bool immediate);

    using AzimuthAnimator =
        Animator<PropertyValue<float, Camera, &Camera::getAzimuth, &Camera::setAzimuth>, AngleInterpolator>;
    using MainZoomAnimator =
        Animator<PropertyValue<float, Camera, &Camera::getMainZoom, &Camera::setMainZoom>, FloatInterpolator>;
    using DeltaZoomAnimator =
        Animator<PropertyValue<float, Camera, &Camera::getDeltaZoom, &Camera::setDeltaZoom>, FloatInterpolator>;

    [[nodiscard]] AzimuthAnimator& getAzimuthAnimator() { return azimuthAnimator_; }
    [[nodiscard]] MainZoomAnimator& getMainZoomAnimator() { return mainZoomAnimator_; }
    [[nodiscard]] DeltaZoomAnimator& getDeltaZoomAnimator() { return deltaZoomAnimator_; }

    void notifyScrollBegin(const Point& point);
    void notifyScrollEnd(const Point& point);
    void notifyScaleBegin(const Point& point);
    void notifyScaleEnd(const Point& point);
    void notifyLongPress(const Point& point);
    void notifyCameraCenterStateChanged(bool centered);
    void notifyCameraRotateModeChanged(Maps::CameraRotationState mode);

    /// The saved state is the position and the main zoom; one that lies outside the world or the zooms is refused.
    void resetState() override;
    bool readState(IO::InputStream& stream) override;
    void writeState(IO::OutputStream& stream) const override;
    [[nodiscard]] bool wasStateRestored() const { return stateRestored_; }

private:
    /// What constructTransform() derives.
    struct Transform {
        bool perspective = false;
        float tilt = 90; ///< Degrees between the view direction and the ground in 3D.
        float planarFactor = 0;
        Quat orientation2D;
        Point targetingShift;
        Point viewCenter;
        Matrix screen;
        Matrix view;
        Matrix localView;
        Matrix projection;
        Matrix flattenedProjection;
        Matrix viewProjection;
        Matrix inverseView;
        Matrix inverseProjection;
    };

    /// A world point and the screen point it is held at.
    struct Pin {
        Point world;
        Point screen;
    };

    struct Fling {
        Vertex<2, float> velocity;
        float initialSpeed;
        Point point;
    };

    [[nodiscard]] bool hasSize() const { return width_ >= 2 && height_ >= 1; }
    void notifyMapEvent(Maps::CameraListener::MapEvent event, const Point& point);

    [[nodiscard]] Quat updateOrientation();
    [[nodiscard]] Point updateViewCenter();
    void constructView(const Quat& orientation, const Point& centerOffset);
    void constructProjection();
    void flattenProjection();

    [[nodiscard]] Vertex<2, float> screenToDevice(const Vertex<2, float>& screen) const;
    [[nodiscard]] Vertex<2, float> deviceToScreen(const Vertex<2, float>& device) const;
    [[nodiscard]] Vertex<4, float> toClipSpace(const Point& world, int height = 0) const;
    [[nodiscard]] std::array<Point, 4> getGroundCorners(float scale) const;

    bool updatePosition(int ms);
    bool updateKineticMoving(int ms);
    bool updateZoomKeys(int ms);
    bool updateScaling(int ms);
    [[nodiscard]] bool isScaling() const { return mainZoomAnimator_.isBusy() || isBallisticMoving(); }
    [[nodiscard]] Point getBallisticPosition() const;
    void holdPin(Pin pin);
    void setActive(bool active);
    void activate();

    const Settings& settings_;
    Pal::SnapshotWeakListenerList<Maps::CameraListener> listeners_;
    bool stateRestored_ = false;

    int width_ = 0;
    int height_ = 0;
    float altitudeZoomMag_ = 0; ///< The altitude at MAX_ZOOM.
    float zoom_ = 0;
    float mainZoom_ = 0;
    float deltaZoom_ = 0;
    float azimuth_ = 0;
    Point centerBorderMin_;
    Point centerBorderMax_;
    bool targeting_ = false;
    float targetingFactor_ = 0;
    Switch flipSwitch_;
    Transform transform_;

    AzimuthAnimator azimuthAnimator_{this};
    MainZoomAnimator mainZoomAnimator_{this};
    DeltaZoomAnimator deltaZoomAnimator_{this};
    Animator<MemberValue<float>, FloatInterpolator> targetingAnimator_{&targetingFactor_};
    PointAnimator centerBorderMinAnimator_{&centerBorderMin_};
    PointAnimator centerBorderMaxAnimator_{&centerBorderMax_};
    ZoomDirection zoomDirection_ = ZoomDirection::NONE;
    std::optional<Fling> fling_;
    Switch ballisticSwitch_;
    Point ballisticStart_;
    Point ballisticTarget_;
    std::optional<Pin> zoomPin_;
    std::optional<Pin> rotationPin_;
    bool pointerHeld_ = false;
    bool active_ = true;
    vboost::shared_ptr<Redraw::RedrawUse> redrawUse_;
};
