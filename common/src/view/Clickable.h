#pragma once

#include "pal/vboost/vboost.h"

struct KDEventGestureVRL;

class Paintable {
public:
    virtual ~Paintable() = default;

    virtual void paint() = 0;
    virtual void setSize(const vboost::point_base_t<int>& size) = 0;
};

class Updatable {
public:
    virtual ~Updatable() = default;

    /// `ms` is the time since the previous update.
    virtual void update(int /*ms*/) {}
};

/// Takes pointer, key and gesture input, in screen pixels. A handler returns true when it took the event.
class Clickable {
public:
    using Point = vboost::point_base_t<int>;

    static constexpr int NO_SOUND = -1;

    virtual ~Clickable() = default;

    virtual bool onPointerPressed(const Point& /*point*/) { return false; }
    virtual bool onPointerReleased(const Point& /*point*/) { return false; }

    /// `delta` is the movement since the previous move.
    virtual bool onPointerMoved(const Point& /*delta*/) { return false; }
    virtual bool onPointerCancelled(const Point& /*point*/) { return true; }
    virtual bool onKey(int /*key*/, const Point& /*point*/) { return false; }
    virtual bool onGestureEvent(const KDEventGestureVRL& /*gesture*/) { return true; }

    /// Whether it still wants the pointer that it took.
    [[nodiscard]] virtual bool isPointerHeld() const { return false; }

    /// Whether `point` lies on it.
    virtual bool checkIntersection(const Point& /*point*/) { return false; }
    virtual int getClickSoundEffect() { return NO_SOUND; }
};

class Interactable : public Paintable, public Updatable, public Clickable {};
