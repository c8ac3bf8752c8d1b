#pragma once

#include "pal/core/EventData.h"

#include <functional>
#include <memory>

class PALEventThreadList;

using KDCallbackFunc = void (*)(const KDEvent* event);

/// A zeroed event. Posting it hands it to the queue; one that is not posted goes to `kdFreeEvent`.
KDEvent* kdCreateEvent();
void kdFreeEvent(KDEvent* event);

/// Never blocks. Without a thread to post to, the event is freed and the result is -1.
int kdPostThreadEvent(KDEvent* event, KDThread* thread);
int kdPostEvent(KDEvent* event);

/// Installs, or with a null function removes, the calling thread's callback for a type and a userptr.
/// A null userptr stands for any, and first removes every callback of that type.
int kdInstallCallback(KDCallbackFunc function, int type, void* userptr);

/// Delivers the calling thread's events that have a callback; the others stay queued.
int kdPumpEvents();

/// Delivers all of the calling thread's events, those without a callback to `kdDefaultEvent`.
void palDeliverEvents();

/// Delivers events until one has no callback, and returns that one; it is valid until the next call.
/// Null when the timeout (nanoseconds; -1 for none) passes first.
const KDEvent* kdWaitEvent(KDust timeout);

void kdDefaultEvent(const KDEvent* event);

void kdRunEventLoopVRL();
void kdQuitEventLoopVRL();

namespace Pal {

KDEvent* createEvent(int type, void* userptr = nullptr, KDust timestamp = 0);

/// Makes the event own `payload.object`, which is released with the event whether or not anybody received it.
void setPayload(KDEvent& event, KDEventData::Payload payload);

template <class T>
void setPayload(KDEvent& event, std::unique_ptr<T> payload)
{
    setPayload(event, {payload.release(), [](void* object) { delete static_cast<T*>(object); }});
}

/// Valid while the event is being delivered. A receiver never releases it, but may move from it.
template <class T>
T& payloadOf(const KDEvent& event)
{
    return *static_cast<T*>(event.data.payload.object);
}

/// Receives the events of one type and userptr on the thread that created it. The handler may destroy it.
///
/// Its destruction drops the events that are still queued for it, so that none reaches a later object at the same
/// address. That may happen on any thread, but does not wait for a handler that is running on another.
class EventSubscription {
public:
    using Handler = std::function<void(const KDEvent&)>;

    /// A null userptr stands for any, and replaces every callback of that type on the thread.
    EventSubscription(int type, void* userptr, Handler handler);
    ~EventSubscription();
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    /// Addresses an event to this subscription and posts it, from any thread. Dropped if the thread is gone.
    void post(KDEvent* event = kdCreateEvent()) const;

    template <class T>
    void post(std::unique_ptr<T> payload) const
    {
        KDEvent* event = kdCreateEvent();
        setPayload(*event, std::move(payload));
        post(event);
    }

    /// Drops the events that are queued for this subscription.
    void purge() const;

    [[nodiscard]] bool isOnCallingThread() const;

private:
    int type_;
    void* userptr_;
    std::shared_ptr<const Handler> handler_;
    std::shared_ptr<PALEventThreadList> queue_;
};

} // namespace Pal
