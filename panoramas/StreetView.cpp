/*
 * Runs the panorama screen. Gesture handlers only note a scroll, fling or pinch, and applyInput
 * turns what was noted into camera movement or zoom on each update, before the scene itself is
 * updated. Taps on arrows skip that wait and ask the controller for another node at once. The
 * handlers share gestureSincePress_, which tells a tap from a drag: a press clears it and any
 * gesture sets it. Touches, update and render need the parts that init builds and shutdown
 * destroys.
 */
#include "panoramas/StreetView.h"

#include "common/src/math/Math.h"
#include "common/src/render/ResourceManager.h"
#include "common/src/tasking/TaskManager.h"
#include "common/src/util/Logger.h"
#include "common/src/view/Redraw.h"
#include "panoramas/StreetViewController.h"
#include "panoramas/data/StreetViewDataManager.h"

#include <algorithm>

namespace StreetView {

namespace {

/// A fling moves the picture by a share of its velocity each frame, however long the frame takes.
constexpr float FLING_VELOCITY_PER_PIXEL = 40;
constexpr float FLING_SLOWING_PER_FRAME = 30;

/// On a screen of the reference height, without zoom.
constexpr float PIXELS_PER_RADIAN = 200 * Math::PI;
constexpr float REFERENCE_HEIGHT_PIXELS = 640;
// At scale 0.6 this takes 0.4 off the speed, leaving 0.6 of it.
constexpr float SLOWING_PER_SCALE = 0.4F / 0.6F;

constexpr float NEGLIGIBLE_PINCH = 1e-6F;

/// The second tap of a double tap on an arrow has just moved the viewer already.
constexpr std::chrono::milliseconds NODE_SWITCH_GUARD{20};

/// The pixels that a fling moves in this frame.
float takeFlingStep(float& velocity)
{
    // Velocity 100 moves 2 pixels and drops to 70, then 1 pixel and 40, then 1 pixel and 10, then
    // none and 0. The clamp takes off no more than what is left, so the velocity ends at exactly
    // 0, which is what applyInput tests for, and never changes sign.
    const float pixels = std::trunc(velocity / FLING_VELOCITY_PER_PIXEL);
    velocity -= std::clamp(velocity, -FLING_SLOWING_PER_FRAME, FLING_SLOWING_PER_FRAME);
    return pixels;
}

Vertex2f pixelsOf(int x, int y)
{
    return Math::toFloat(Vertex2i(x, y));
}

} // namespace

/// Each part uses only those above it.
struct StreetView::Parts {
    Parts(Render::ResourceManager& resources, ViewerPlatform& platform)
        : fonts(platform)
        , dataSource([&platform] { platform.showErrorMessageAndClose(); })
        , scene(resources, fonts)
        , controller(dataSource, scene, platform)
    {}

    // Members are built in this order and destroyed in reverse, so the controller goes first,
    // while the scene and data source it refers to still exist.
    FontManager fonts;
    StreetViewDataManager dataSource;
    StreetViewScene scene;
    StreetViewController controller;
    Redraw::RedrawUse redrawUse;
};

StreetView::StreetView(const StartPoint& start, ViewerPlatform& platform) : start_(start), platform_(platform) {}

StreetView::~StreetView() = default;

bool StreetView::init()
{
    Logger::log(Logger::LEVEL_INFO, "StreetView::init");
    if (!BaseView::init())
        return false;
    // The parts need the resource manager, so they are built only after the base view has started.
    parts_ = std::make_unique<Parts>(*getResourceManager(), platform_);
    // Size changes that came before the parts existed were ignored, so the size is applied now. It
    // has to precede the node request, because spheres are created with the camera's width.
    onSizeChanged();
    parts_->controller.setNodeNearestToLocation(start_.position, start_.direction);
    return true;
}

void StreetView::shutdown()
{
    Logger::log(Logger::LEVEL_INFO, "StreetView::shutdown");
    // Pending requests hold callbacks into the controller, so they are cancelled before it is
    // destroyed. The test allows for a view whose init did not succeed.
    if (parts_)
        parts_->dataSource.cancelAllRequests();
    parts_.reset();
    BaseView::shutdown();
}

bool StreetView::onViewResumed()
{
    if (!BaseView::onViewResumed())
        return false;
    // The map may have been covered while it moved, which holds back the decoding of tiles.
    Tasking::TaskManager::getInstance()->disableLowPriorityMode();
    return true;
}

void StreetView::update(int ms)
{
    applyInput();
    parts_->scene.update(ms);
}

void StreetView::render()
{
    parts_->scene.render();
    BaseView::render();
    getResourceManager()->process();
}

void StreetView::onContextLost()
{
    if (!parts_)
        return;
    parts_->scene.onContextLost();
    getResourceManager()->invalidate();
}

void StreetView::onMemoryWarning()
{
    if (!parts_)
        return;
    parts_->controller.onMemoryWarning();
    parts_->scene.onMemoryWarning();
    parts_->dataSource.clearAllCaches();
}

void StreetView::onSizeChanged()
{
    if (!parts_)
        return;
    parts_->scene.camera.setSize(getWidth(), getHeight());
    parts_->scene.onSizeChanged();
}

void StreetView::onPointerPressed(int x, int y)
{
    gestureSincePress_ = false;
    lastPointer_ = pixelsOf(x, y);
    // Touching the screen stops a running fling.
    flingVelocity_ = {};
    parts_->controller.setFocusedThoroughfare(parts_->scene.getThoroughfareByScreenPosition(lastPointer_));
    parts_->scene.onPointerPressed(lastPointer_);
}

void StreetView::onPointerReleased(int x, int y)
{
    parts_->scene.onPointerReleased(pixelsOf(x, y));

    StreetViewController& controller = parts_->controller;
    // Without a gesture since the press, lastPointer_ is still the place that was pressed. After a
    // drag there is no hit, so letting go over an arrow does not follow it.
    const auto hit = gestureSincePress_ ? nullptr : parts_->scene.getThoroughfareByScreenPosition(lastPointer_);
    const auto pressed = controller.getFocusedThoroughfare();
    controller.setFocusedThoroughfare(pressed ? nullptr : hit);
    // Only an arrow that was under the finger at both press and release is followed. If a new node
    // arrived in between, the focus was reset, so the arrow now under the finger is merely
    // highlighted.
    if (hit && hit == pressed) {
        lastNodeSwitchTime_ = Pal::now();
        controller.setNodeById(hit->href);
    }
}

void StreetView::onPointerMoved(int x, int y)
{
    // The difference has to be taken before lastPointer_ is overwritten.
    onScrollEvent(pixelsOf(x, y) - lastPointer_);
    lastPointer_ = pixelsOf(x, y);
}

void StreetView::onGestureEvent(const KDEventGestureVRL& gesture)
{
    switch (gesture.kind) {
    case KD_GESTURE_PINCH_VRL:
        onScaleEvent(gesture.pinch.scale);
        break;
    case KD_GESTURE_PAN_VRL:
        onScrollEvent(pixelsOf(gesture.pan.x, gesture.pan.y));
        break;
    case KD_GESTURE_FLING_VRL:
        onFlingEvent(pixelsOf(gesture.fling.x, gesture.fling.y));
        break;
    case KD_GESTURE_DOUBLE_TAP_VRL:
        onDoubleTapEvent(pixelsOf(gesture.tap.x, gesture.tap.y));
        break;
    case KD_GESTURE_TWO_FINGER_TAP_VRL:
        onTwoFingersTapEvent();
        break;
    default:
        break;
    }
}

void StreetView::onScrollEvent(const Vertex2f& delta)
{
    beginGesture();
    parts_->controller.setFocusedThoroughfare(nullptr);
    // Negated, because the view has to turn against the finger for the picture to follow it.
    pendingScroll_ = -delta;
}

void StreetView::onFlingEvent(const Vertex2f& velocity)
{
    beginGesture();
    flingVelocity_ = velocity;
}

void StreetView::onScaleEvent(float factor)
{
    beginGesture();
    pendingScale_ = factor;
}

void StreetView::onDoubleTapEvent(const Vertex2f& pixel)
{
    beginGesture();
    // If the release has switched nodes within the last 20 ms, this double tap would move the
    // viewer a second time. Otherwise the nearest arrow is taken, so the tap need not hit one.
    if (std::chrono::abs(Pal::now() - lastNodeSwitchTime_) <= NODE_SWITCH_GUARD)
        return;
    if (const auto thoroughfare = parts_->scene.getNearestThoroughfare(pixel))
        parts_->controller.setNodeById(thoroughfare->href);
}

void StreetView::onTwoFingersTapEvent()
{
    // setScale adds the logarithm of the factor to the scale, so this brings the zoom back to
    // about 0: at scale 0.5 the factor is 0.707, whose logarithm is -0.5.
    onScaleEvent(std::exp2(-parts_->scene.scale));
}

void StreetView::beginGesture()
{
    gestureSincePress_ = true;
    parts_->scene.resetHouseMarkersPointerState();
}

void StreetView::applyInput()
{
    // The scroll is taken out every frame, even when a vertical fling overrides it, so that it
    // cannot be applied late. A pinch has the lowest rank, but stays in pendingScale_ until a
    // frame without vertical fling or scroll applies it.
    const Vertex2f scroll = std::exchange(pendingScroll_, {});
    if (flingVelocity_.x != 0)
        moveCamera({takeFlingStep(flingVelocity_.x), 0});

    if (flingVelocity_.y != 0)
        moveCamera({0, takeFlingStep(flingVelocity_.y)});
    else if (scroll != Vertex2f())
        moveCamera(scroll);
    else if (std::abs(pendingScale_ - 1) > NEGLIGIBLE_PINCH)
        parts_->controller.setScale(std::exchange(pendingScale_, 1));
}

void StreetView::moveCamera(const Vertex2f& pixels)
{
    Camera& camera = parts_->scene.camera;
    // Guards the division below while the camera has no height yet.
    if (camera.getHeight() <= 0)
        return;
    const float scale = parts_->scene.scale;
    const float zoomFactor = (1 - SLOWING_PER_SCALE * std::max(scale, 0.0F)) * std::exp2(-scale);
    // Dividing by the height makes a swipe across the full screen turn the view equally on every
    // screen. At scale 0 and a height of 1280, 100 pixels become 100 * 640 / 1280 / 628.3, about
    // 0.08 radians.
    const Vertex2f angles = pixels * (zoomFactor * REFERENCE_HEIGHT_PIXELS / camera.getHeight() / PIXELS_PER_RADIAN);
    camera.rotateX(-angles.y);
    camera.rotateY(angles.x);
}

} // namespace StreetView
