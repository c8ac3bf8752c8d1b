#pragma once

#include "common/src/map/overlay/NativeOverlayController.h"

namespace Overlay {

/// The overlays that Java draws: it fetches their render list for each frame, and offers them every touch.
/// While there is no Android controller it draws nothing and takes nothing.
class AndroidOverlayController final : public NativeOverlayController {
public:
    /// When Java has no new list, the one that was not yet taken stays.
    void update(int ms) override;
    vboost::shared_ptr<NativeOverlayRenderList> obtainRenderList() override;
    void hideBallonIfNeed() override;

    bool onPointerPressed(const Point& point) override;
    bool onPointerMoved(const Point& delta) override;
    bool onPointerReleased(const Point& point) override;
    bool onPointerCancelled(const Point& point) override { return held_ && onPointerReleased(point); }
    bool onGestureEvent(const KDEventGestureVRL& gesture) override;
    [[nodiscard]] bool isPointerHeld() const override { return held_; }
    bool checkIntersection(const Point& /*point*/) override { return true; }

private:
    vboost::shared_ptr<NativeOverlayRenderList> renderList_;
    bool held_ = false;
    bool consumed_ = false; ///< Java's answer to the last gesture.
    Point tracked_;
};

} // namespace Overlay
