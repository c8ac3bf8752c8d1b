/*
 * Carries overlay drawing and touches from the engine to the AndroidController and brings its
 * answers back. On update() a Java render list is wrapped and kept until obtainRenderList() hands
 * it over; when that list is painted, it goes back through the controller. A press decides whether
 * the pointer is held, gestures are put to Java only during a hold, and the release ends the hold
 * and reports how the last gesture was answered.
 */
#include "android/map/AndroidOverlayController.h"

#include "android/map/AndroidController.h"
#include "common/src/map/render/RenderObjects.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/EventData.h"
#include "pal/core/Platform.h"

namespace Overlay {

namespace {

class AndroidOverlayRenderList final : public NativeOverlayRenderList {
public:
    // The list is painted after the call that fetched it has returned, so it needs a global
    // reference; a JNI local one would not last that long.
    explicit AndroidOverlayRenderList(jobject list) : list_(list) {}

    void paint() override
    {
        withController([&](AndroidController& controller) { controller.paintRenderList(list_); });
    }

private:
    Jni::GlobalRef<> list_;
};

// Takes any point whose x and y convert to float, so engine points and gesture taps share it.
template <class Point>
bool ask(bool (AndroidController::*question)(float, float) const, const Point& point)
{
    return withController([&](AndroidController& controller) {
        return (controller.*question)(static_cast<float>(point.x), static_cast<float>(point.y));
    });
}

void connectToEngine()
{
    NativeOverlayController::setFactory([] { return vboost::make_shared<AndroidOverlayController>(); });
}

// The constant exists for its initialiser, which registers the hook while the library's static
// objects are set up.
[[maybe_unused]] const bool registered = kdAddPalCallbacksVRL(connectToEngine, nullptr, KD_HOOK_BINDINGS_VRL);

} // namespace

void AndroidOverlayController::update(int)
{
    if (const auto list = withController([](AndroidController& controller) { return controller.getRenderList(); }))
        renderList_ = vboost::make_shared<AndroidOverlayRenderList>(list.get());
}

vboost::shared_ptr<NativeOverlayRenderList> AndroidOverlayController::obtainRenderList()
{
    // Leaves null behind, so a list is handed out once; asking again before update() has found
    // another gives null.
    return std::exchange(renderList_, nullptr);
}

void AndroidOverlayController::hideBallonIfNeed()
{
    withController([](AndroidController& controller) { controller.hideBallonIfNeed(); });
}

bool AndroidOverlayController::onPointerPressed(const Point& point)
{
    tracked_ = point;
    consumed_ = false;
    held_ = ask(&AndroidController::onDown, point);
    return held_;
}

bool AndroidOverlayController::onPointerMoved(const Point& delta)
{
    // Java gets the delta with the point before the move. From (100, 50) with delta (5, -3) it is
    // told 100 and 50, and only then does the tracked point become (105, 47).
    const bool kept = withController([&](AndroidController& controller) {
        return controller.onScroll(static_cast<float>(delta.x), static_cast<float>(delta.y),
                                   static_cast<float>(tracked_.x), static_cast<float>(tracked_.y));
    });
    tracked_ = {Pal::wrappingAdd(tracked_.x, delta.x), Pal::wrappingAdd(tracked_.y, delta.y)};
    // A refused scroll ends the hold, so later gestures are turned down without asking Java until
    // a new press.
    if (!kept)
        held_ = consumed_ = false;
    return kept;
}

bool AndroidOverlayController::onPointerReleased(const Point& point)
{
    // The release can withdraw a gesture's yes but cannot turn a no into a yes.
    if (!ask(&AndroidController::onUp, point))
        consumed_ = false;
    held_ = false;
    return consumed_;
}

bool AndroidOverlayController::onGestureEvent(const KDEventGestureVRL& gesture)
{
    if (!held_)
        return false;
    if (gesture.kind == KD_GESTURE_TAP_VRL)
        consumed_ = ask(&AndroidController::onSingleTapUp, gesture.tap);
    else if (gesture.kind == KD_GESTURE_LONG_TAP_VRL)
        consumed_ = ask(&AndroidController::onLongPress, gesture.tap);
    else if (gesture.kind == KD_GESTURE_DOUBLE_TAP_VRL)
        consumed_ = ask(&AndroidController::onDoubleTap, gesture.tap);
    // For a gesture of another kind this is still the previous answer.
    return consumed_;
}

} // namespace Overlay
