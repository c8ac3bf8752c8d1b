#pragma once

#include "pal/core/EventData.h"

class BaseView;

/// Turns the platform's key, pointer and gesture events into calls on a view. It remembers where the pointer is and
/// whether it is down, whichever view is current. Main thread only.
class InputRouter {
public:
    void route(const KDEvent& event, BaseView& view);

private:
    void routePointer(const KDEventInputPointer& pointer, BaseView& view);
    void routeKey(int key, BaseView& view) const;

    int lastX_ = 0;
    int lastY_ = 0;
    bool pointerDown_ = false;
};
