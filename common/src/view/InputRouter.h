#pragma once

#include "pal/core/EventData.h"

#include <optional>

class BaseView;

/// Turns the platform's key, pointer and gesture events into calls on a view. Main thread only.
class InputRouter {
public:
    void route(const KDEvent& event, BaseView& view);

    /// For a view that leaves the top: releases a touch that it holds, whose real release would never reach it.
    void endTouch(BaseView& view);

private:
    void routePointer(const KDEventInputPointer& pointer, BaseView& view);
    void release(int x, int y, BaseView& view);
    void routeKey(int key, BaseView& view) const;

    int lastX_ = 0;
    int lastY_ = 0;
    std::optional<KDEventInputPointer> press_; ///< While the pointer is down.
};
