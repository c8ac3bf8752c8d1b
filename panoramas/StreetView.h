#pragma once

#include "common/src/math/LatLon.h"
#include "common/src/math/Vertex.h"
#include "common/src/view/BaseView.h"

#include <memory>

namespace StreetView {

class ViewerPlatform;

struct StartPoint {
    LatLon position;
    /// Degrees; see `StreetViewController::setNodeNearestToLocation`.
    float direction = 0;
};

/// The panorama viewer's screen. It turns touches into camera movement and changes of node, and draws without pause.
/// Input is only noted when it arrives, and applied once a frame.
class StreetView final : public BaseView {
public:
    /// The platform outlives the view.
    StreetView(const StartPoint& start, ViewerPlatform& platform);
    ~StreetView() override;

    bool init() override;
    void shutdown() override;
    bool onViewResumed() override;

    void update(int ms) override;
    void render() override;

    void onContextLost() override;
    void onMemoryWarning() override;
    void onSizeChanged() override;
    void onPointerPressed(int x, int y) override;
    void onPointerReleased(int x, int y) override;
    void onPointerMoved(int x, int y) override;
    void onGestureEvent(const KDEventGestureVRL& gesture) override;

private:
    struct Parts;

    void onScrollEvent(const Vertex2f& delta);
    void onFlingEvent(const Vertex2f& velocity);
    void onScaleEvent(float factor);
    void onDoubleTapEvent(const Vertex2f& pixel);
    void onTwoFingersTapEvent();
    void beginGesture();
    void applyInput();

    /// By pixels of finger movement, so that the picture follows the finger at every zoom.
    void moveCamera(const Vertex2f& pixels);

    StartPoint start_;
    ViewerPlatform& platform_;
    /// Null outside `init` and `shutdown`.
    std::unique_ptr<Parts> parts_;

    Vertex2f lastPointer_;
    Vertex2f flingVelocity_;
    Vertex2f pendingScroll_;
    float pendingScale_ = 1;
    bool gestureSincePress_ = false;
    Pal::Nanoseconds lastNodeSwitchTime_{};
};

} // namespace StreetView
