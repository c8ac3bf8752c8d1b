#pragma once

namespace Maps {

/// What turns the map. The values are the Java contract.
enum class CameraRotationState { NONE = 0, BY_COMPASS = 1, BY_COURSE = 2 };

/// Follows the camera. Called on the main thread.
class CameraListener {
public:
    /// The values are the Java contract. A scale begins and ends with two events each, the ZOOM one first.
    enum class MapEvent {
        SCROLL_BEGIN = 1,
        SCROLL_END = 3,
        SCALE_BEGIN = 4,
        SCALE_END = 6,
        ZOOM_BEGIN = 7,
        ZOOM_END = 9,
        LONG_PRESS = 10,
    };

    virtual ~CameraListener() = default;

    virtual void onCameraZoomChanged(float /*zoom*/) {}
    virtual void onCameraAzimuthChanged(float /*degrees*/) {}

    /// `x` and `y` are the finger's screen point; (0, 0) when no finger is involved.
    virtual void onMapEvent(MapEvent /*event*/, int /*x*/, int /*y*/) {}
    virtual void onStartKineticScrolling() {}
    virtual void onStopKineticScrollong() {}

    /// `centered`: the camera stands on the user's position.
    virtual void onCameraCenterStateChanged(bool /*centered*/) {}
    virtual void onCameraRotateModeChanged(CameraRotationState /*mode*/) {}
};

} // namespace Maps
