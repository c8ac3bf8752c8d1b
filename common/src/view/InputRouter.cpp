#include "common/src/view/InputRouter.h"

#include "common/src/view/BaseView.h"

namespace {

/// The platform's key indices that have an effect of their own.
enum KeyIndex : int {
    INDEX_LONG_TAP = 0x1005,
    INDEX_FLING_LEFT = 0x2006,
    INDEX_FLING_RIGHT = 0x2007,
    INDEX_BACK = 0x2009,
    INDEX_MENU = 0x200A,
};

constexpr int KEY_FLING_PIXELS_PER_SECOND = 900;

bool changesAnything(const KDEventGestureVRL& gesture)
{
    switch (gesture.kind) {
    case KD_GESTURE_PINCH_VRL:
        return gesture.pinch.scale != 1;
    case KD_GESTURE_PAN_VRL:
        return gesture.pan.x != 0 || gesture.pan.y != 0;
    case KD_GESTURE_FLING_VRL:
        return gesture.fling.x != 0 || gesture.fling.y != 0;
    case KD_GESTURE_TAP_VRL:
    case KD_GESTURE_LONG_TAP_VRL:
    case KD_GESTURE_DOUBLE_TAP_VRL:
    case KD_GESTURE_TWO_FINGER_TAP_VRL:
        return true;
    case KD_GESTURE_ROTATION_VRL:
        return gesture.rotation.angle != 0;
    case KD_GESTURE_INCLINE_VRL:
        return gesture.incline != 0;
    }
    return false;
}

} // namespace

void InputRouter::route(const KDEvent& event, BaseView& view)
{
    if (event.type == KD_EVENT_INPUT_POINTER)
        routePointer(event.data.inputpointer, view);
    else if (event.type == KD_EVENT_GESTURE_VRL && changesAnything(event.data.gesture))
        view.onGestureEvent(event.data.gesture);
    else if (event.type == KD_EVENT_INPUT && event.data.input.value != 0)
        routeKey(event.data.input.index, view);
}

void InputRouter::routePointer(const KDEventInputPointer& pointer, BaseView& view)
{
    if (pointer.index == KD_INPUT_POINTER_X || pointer.index == KD_INPUT_POINTER_Y) {
        lastX_ = pointer.x;
        lastY_ = pointer.y;
        if (view.isPointerHeld())
            view.onPointerMoved(pointer.x, pointer.y);
    } else if (pointer.index == KD_INPUT_POINTER_SELECT && pointer.select > 0 && !press_) {
        press_ = pointer;
        view.setPointerHeld(true);
        view.onPointerPressed(pointer.x, pointer.y);
    } else if (pointer.index == KD_INPUT_POINTER_SELECT && pointer.select <= 0 && press_) {
        release(pointer.x, pointer.y, view);
    }
}

void InputRouter::endTouch(BaseView& view)
{
    if (press_)
        release(press_->x, press_->y, view);
}

void InputRouter::release(int x, int y, BaseView& view)
{
    press_.reset();
    view.setPointerHeld(false);
    view.onPointerReleased(x, y);
}

void InputRouter::routeKey(int key, BaseView& view) const
{
    view.onKey(key, lastX_, lastY_);
    switch (key) {
    case INDEX_LONG_TAP:
        view.emulateLongTap(lastX_, lastY_);
        break;
    case INDEX_FLING_LEFT:
        view.emulateFling(lastX_, lastY_, -KEY_FLING_PIXELS_PER_SECOND, 0);
        break;
    case INDEX_FLING_RIGHT:
        view.emulateFling(lastX_, lastY_, KEY_FLING_PIXELS_PER_SECOND, 0);
        break;
    case INDEX_BACK:
        view.onKey(BaseView::KEY_BACK, lastX_, lastY_);
        break;
    case INDEX_MENU:
        view.onKey(BaseView::KEY_MENU, lastX_, lastY_);
        break;
    default:
        break;
    }
}
