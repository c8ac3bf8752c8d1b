#include "pal/core/Event.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Log.h"
#include "pal/core/Platform.h"
#include "pal/core/ThreadRecord.h"

namespace {

/// Held by value while in use: a callback may unregister the thread, and with it release its record.
std::shared_ptr<PALEventThreadList> ownQueue()
{
    const KDThread* self = kdThreadSelf();
    return self ? self->queue : nullptr;
}

PALEventThreadList::EventPtr take(KDEvent* event)
{
    return PALEventThreadList::EventPtr(static_cast<PALEvent*>(event));
}

int failWithoutThread()
{
    kdSetError(KD_EINVAL);
    return -1;
}

void palOnStopJobRequired()
{
    Pal::callCore("onStopJobRequired", "()V");
}

} // namespace

KDEvent* kdCreateEvent()
{
    return new PALEvent;
}

void kdFreeEvent(KDEvent* event)
{
    take(event);
}

int kdPostThreadEvent(KDEvent* event, KDThread* thread)
{
    auto owned = take(event);
    if (!thread)
        return failWithoutThread();
    // The thread may take the event and end before the post returns.
    std::shared_ptr(thread->queue)->postEvent(std::move(owned));
    return 0;
}

int kdPostEvent(KDEvent* event)
{
    return kdPostThreadEvent(event, kdThreadSelf());
}

int kdInstallCallback(KDCallbackFunc function, int type, void* userptr)
{
    const auto queue = ownQueue();
    if (!queue)
        return failWithoutThread();
    const auto call = [function](const KDEvent& event) { function(&event); };
    queue->install(type, userptr, function ? std::make_shared<Pal::EventSubscription::Handler>(call) : nullptr);
    return 0;
}

int kdPumpEvents()
{
    if (const auto queue = ownQueue())
        queue->pumpEvents(nullptr);
    return 0;
}

void palDeliverEvents()
{
    if (const auto queue = ownQueue())
        queue->pumpEvents(kdDefaultEvent);
}

const KDEvent* kdWaitEvent(KDust timeout)
{
    if (const auto queue = ownQueue())
        return queue->waitEvent(timeout);
    failWithoutThread();
    return nullptr;
}

void kdDefaultEvent(const KDEvent* event)
{
    if (event->type == KD_EVENT_QUIT)
        kdExit(0);
    if (event->type == KD_EVENT_STOP_JOB_REQUIRED_VRL)
        palOnStopJobRequired();
    else
        kdLogFormatMessage("Unhandled event %p (type=%d, userptr=%p)", static_cast<const void*>(event), event->type,
                           event->userptr);
}

void kdRunEventLoopVRL()
{
    Pal::callCore("runEventLoop", "()V");
}

void kdQuitEventLoopVRL()
{
    Pal::callCore("quitEventLoop", "()V");
}

namespace Pal {

KDEvent* createEvent(int type, void* userptr, KDust timestamp)
{
    KDEvent* event = kdCreateEvent();
    event->timestamp = timestamp;
    event->type = type;
    event->userptr = userptr;
    return event;
}

void setPayload(KDEvent& event, KDEventData::Payload payload)
{
    event.data.payload = payload;
    static_cast<PALEvent&>(event).completionHook = [](PALEvent& done, void*) {
        done.data.payload.release(done.data.payload.object);
    };
}

EventSubscription::EventSubscription(int type, void* userptr, Handler handler)
    : type_(type)
    , userptr_(userptr)
    , handler_(std::make_shared<Handler>(std::move(handler)))
    , queue_(ownQueue())
{
    if (queue_)
        queue_->install(type_, userptr_, handler_);
}

EventSubscription::~EventSubscription()
{
    if (queue_)
        queue_->uninstall(type_, userptr_, handler_);
    // Events without a userptr are addressed to nobody in particular: the next subscriber may want them.
    if (userptr_)
        purge();
}

void EventSubscription::post(KDEvent* event) const
{
    auto owned = take(event);
    owned->type = type_;
    owned->userptr = userptr_;
    // The handler may destroy this subscription before the post returns.
    if (const auto queue = queue_)
        queue->postEvent(std::move(owned));
}

void EventSubscription::purge() const
{
    if (queue_)
        queue_->purge(type_, userptr_);
}

bool EventSubscription::isOnCallingThread() const
{
    const KDThread* self = kdThreadSelf();
    return self && self->queue == queue_;
}

} // namespace Pal
