#pragma once

#include "pal/core/Event.h"

/// The base of an object behind a handle that has to be destroyed on the thread that made it.
class ThreadAffineHolder {
public:
    ThreadAffineHolder() : destruction_(KD_EVENT_USER, this, [this](const KDEvent&) { delete this; }) {}
    virtual ~ThreadAffineHolder() = default;

    /// From any thread. The holder is deleted when its own thread next delivers events.
    void destroyLater() const { destruction_.post(Pal::createEvent(KD_EVENT_USER, nullptr, NO_TIMESTAMP)); }

private:
    static constexpr KDust NO_TIMESTAMP = -1;

    Pal::EventSubscription destruction_;
};
